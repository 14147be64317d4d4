#include "viewers/hub_viewer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "core/kernel_link.h"
#include "text/number_text.h"
#include "text/text_ops.h"
#include "viewers/hub_page_text.h"

namespace owlet {

namespace {

constexpr int32_t kPageStep = kHubPageBytes;

int32_t ParAddress(const Context& cx) { return static_cast<int32_t>(cx.st.CogImage[kParRegister]); }

// "par" in any case means the PAR register; anything else is read as hex.
int32_t FieldAddress(const Context& cx, const HubViewer& viewer) {
  if (Lower(viewer.AddressField) == "par") return ParAddress(cx);
  return static_cast<int32_t>(ParseHex(viewer.AddressField));
}

void TurnPage(Context& cx, HubViewer& viewer, int32_t step) {
  // Paging back stops at 0; paging on has no upper bound.
  int64_t next = int64_t{FieldAddress(cx, viewer)} + step;
  if (step < 0 && next < 0) next = 0;
  cx.st.HubAddress = static_cast<int32_t>(static_cast<uint32_t>(next));
  viewer.AddressField = cx.st.HubAddress == ParAddress(cx) ? "PAR" : HexText(cx.st.HubAddress);
  HubUpdate(cx, viewer);
}

std::string LongDataPath(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + kLongDataFile;
  return folder + "/" + kLongDataFile;
}

}  // namespace

void OpenHubViewer(Context& cx, HubViewer& viewer) {
  cx.ui.OpenWindow(WindowId::HubViewer);
  cx.ui.SetTitle(WindowId::HubViewer, kHubViewerTitle);
  // The fills count on, so that the new window, which has shown the rows
  // as they were, tells the fill below from the last one.
  const int fills = viewer.FillNumber;
  viewer = HubViewer{};
  viewer.FillNumber = fills;
  viewer.AddressField = "PAR";
  viewer.ListFont = cx.st.ListingFont;
  viewer.FormatItems.assign(kHubFormatItems.begin(), kHubFormatItems.end());
  viewer.Format = 0;
  FillHubViewer(cx, viewer);
  if (cx.menu.Checked(MenuId::ViewersOnTop)) cx.ui.SetTopmost(WindowId::HubViewer, true);
}

void ReadHubPage(Context& cx, HubViewer& viewer) {
  if (!cx.st.PortOpen()) return;
  cx.st.HubAddress = FieldAddress(cx, viewer);
  HubDump(cx, cx.st.HubAddress);
}

void FillHubViewer(Context& cx, HubViewer& viewer) {
  if (!cx.ui.IsOpen(WindowId::HubViewer)) return;
  viewer.Rows.clear();
  ++viewer.FillNumber;
  viewer.SelectedRow = -1;
  for (int j = 0; j < kHubRows; ++j)
    viewer.Rows.push_back(HubRowText(cx.st.HubPage, cx.st.HubAddress, j, viewer.Format));
  viewer.Changed.Announce();
}

void LayoutHubViewer(Context& cx, HubViewer& viewer) {
  const Geometry g = cx.ui.GetGeometry(WindowId::HubViewer);
  viewer.List = {5, 5, std::max(0, GeometryMinus(g.Width, 10)), std::max(0, GeometryMinus(g.Height, 35))};
  for (ControlRect* r : {&viewer.FormatBox, &viewer.AddressBox, &viewer.PreviousButton, &viewer.NextButton,
                         &viewer.UpdateButton})
    r->Y = GeometryMinus(g.Height, 25);
  viewer.FromAddrLabel.Y = GeometryMinus(g.Height, 23);
  viewer.Changed.Announce();
}

void HubUpdate(Context& cx, HubViewer& viewer) {
  ReadHubPage(cx, viewer);
  FillHubViewer(cx, viewer);
}

void HubFormatEvent(Context& cx, HubViewer& viewer) { FillHubViewer(cx, viewer); }

void HubAddressEvent(Context& cx, HubViewer& viewer) {
  // Tested on every event, so the file is written as soon as the text is "save".
  if (viewer.AddressField == "save") SaveHubPage(cx, viewer);
}

void HubPreviousPage(Context& cx, HubViewer& viewer) { TurnPage(cx, viewer, -kPageStep); }

void HubNextPage(Context& cx, HubViewer& viewer) { TurnPage(cx, viewer, kPageStep); }

void SaveHubPage(Context& cx, HubViewer& viewer) {
  std::ofstream file(LongDataPath(cx.st.SpinPath), std::ios::binary | std::ios::trunc);
  if (!file) return;
  for (int n = 0; n < kLongDataLines; ++n) file << LongDataLine(cx.st.HubPage, n) << "\r\n";
  file.close();
  // A file the disk would not take in full is no "done".
  if (!file) return;
  viewer.AddressField = "done";
  viewer.Changed.Announce();
}

}  // namespace owlet
