#include "viewers/cog_viewer.h"

#include <algorithm>

#include "core/kernel_link.h"
#include "text/number_text.h"
#include "core/listing_model.h"

namespace owlet {

namespace {

constexpr int kSpecialRegisters = 496;  // PAR, the first of the sixteen
constexpr int kNameSlot = 4;

std::string AddrText(int address) { return PadLeft(HexText(address), 3); }

// The decimal part is signed: 0xFFFFFFFF is shown as -1.
std::string ValueText(uint32_t v) {
  return "$" + PadLeft(HexLong(v), 8) + "    " + DecText(static_cast<int32_t>(v));
}

// A source line that starts with a label gives the label and one blank; an
// indented line gives the blank alone. Tabs do not end the word.
std::string LabelOf(const Context& cx, const Listing& listing, int address) {
  if (address >= kSpecialRegisters) {
    const std::string& names = cx.st.SpecialRegisterNames;
    // Names sit in fixed slots of four characters: address 498 takes the four from offset 8. A
    // slot past the end of the string gives an empty label.
    const auto slot = static_cast<size_t>(kNameSlot * (address - kSpecialRegisters));
    return slot < names.size() ? names.substr(slot, kNameSlot) : std::string();
  }
  const std::string line = RowText(listing, cx.st.LineMap[static_cast<size_t>(address)], 1);
  const size_t blank = line.find(' ');
  // "loop jmp" gives "loop "; a line with no blank at all gives an empty label.
  return blank == std::string::npos ? std::string() : line.substr(0, blank + 1);
}

// Guards the indexing of CogImage by SelectedRow; before the first fill there are no rows, so
// nothing counts as selected.
bool HasSelection(const CogViewer& viewer) {
  return viewer.SelectedRow >= 0 && viewer.SelectedRow < kCogLongs &&
         static_cast<size_t>(viewer.SelectedRow) < viewer.Rows.size();
}

void ShowSelectedBits(const Context& cx, CogViewer& viewer) {
  if (cx.st.CogImageStale) {
    viewer.ValueField.clear();
    return;
  }
  viewer.ValueField = PadLeft(BinText(cx.st.CogImage[static_cast<size_t>(viewer.SelectedRow)]), 32);
}

// "=$..." is hex, "=" and 32 characters is binary, anything else after "="
// is read as a number.
uint32_t EnteredValue(const std::string& text) {
  // The prefix is tested before the length, so "=$" is hex even at 33 characters. A shorter entry
  // such as "=101" goes to ParseNumber, not ParseBin.
  if (text.starts_with("=$")) return ParseHex(std::string_view(text).substr(2));
  if (text.size() == 33) return ParseBin(std::string_view(text).substr(1));
  return static_cast<uint32_t>(ParseNumber(std::string_view(text).substr(1)));
}

}  // namespace

void OpenCogViewer(Context& cx, CogViewer& viewer, const Listing& listing) {
  cx.ui.OpenWindow(WindowId::CogViewer);
  cx.ui.SetTitle(WindowId::CogViewer, kCogViewerTitle);
  // Dropping the rows is what makes the refresh below append them afresh.
  viewer = CogViewer{};
  viewer.ListFont = cx.st.ListingFont;
  RefreshCogViewer(cx, viewer, listing);
  if (cx.menu.Checked(MenuId::ViewersOnTop)) cx.ui.SetTopmost(WindowId::CogViewer, true);
}

void RefreshCogViewer(Context& cx, CogViewer& viewer, const Listing& listing) {
  if (!cx.ui.IsOpen(WindowId::CogViewer)) return;
  DebugState& st = cx.st;
  // The first fill after opening only appends; it never colours. Nor does
  // the refresh after hidden values: green would tell a change from longs
  // never shown.
  const bool firstFill = viewer.Rows.size() < static_cast<size_t>(kCogLongs);
  const bool hidden = st.CogImageStale;
  const bool colours = !firstFill && !hidden && !viewer.ValuesHidden;
  for (int a = 0; a < kCogLongs; ++a) {
    const auto i = static_cast<size_t>(a);
    const uint32_t v = st.CogImage[i];
    const std::string value = hidden ? std::string() : ValueText(v);
    if (firstFill) {
      viewer.Rows.push_back(CogRow{AddrText(a), value, LabelOf(cx, listing, a), std::nullopt});
    } else {
      CogRow& row = viewer.Rows[i];
      row.Addr = AddrText(a);
      row.Value = value;
      row.Label = LabelOf(cx, listing, a);
      row.ValueBackground = std::nullopt;
      if (colours && v != st.PreviousImage[i]) row.ValueBackground = kColourChanged;
      if (colours && v == BREAK_INSTRUCTION) row.ValueBackground = kColourLightRed;
    }
    st.PreviousImage[i] = v;
  }
  viewer.ValuesHidden = hidden;
  if (HasSelection(viewer)) ShowSelectedBits(cx, viewer);
  viewer.Changed.Announce();
}

void LayoutCogViewer(Context& cx, CogViewer& viewer) {
  const Geometry g = cx.ui.GetGeometry(WindowId::CogViewer);
  // The maximum keeps the size from going negative in a small window. At height 300 the list ends
  // at 5 + 253 = 258, just above the bit ruler at 261.
  viewer.List = {5, 5, std::max(0, GeometryMinus(g.Width, 10)), std::max(0, GeometryMinus(g.Height, 47))};
  viewer.UpdateButton.Y = GeometryMinus(g.Height, 28);
  viewer.BitRuler.Y = GeometryMinus(g.Height, 39);
  viewer.ValueBox.Y = GeometryMinus(g.Height, 23);
  viewer.Changed.Announce();
}

void CogListEvent(Context& cx, CogViewer& viewer) {
  if (!HasSelection(viewer)) return;
  ShowSelectedBits(cx, viewer);
  viewer.Changed.Announce();
}

void CogValueFocus(CogViewer& viewer) {
  // An entry already begun survives when the focus returns; shown bits give way to a fresh "=".
  if (viewer.ValueField.starts_with("=")) return;
  viewer.ValueField = "=";
  viewer.Changed.Announce();
}

void CogUpdate(Context& cx, CogViewer& viewer, const Listing& listing) {
  const std::string& text = viewer.ValueField;
  if (text.starts_with("=")) {
    const uint32_t v = EnteredValue(text);
    // Without a selection the long is put together in the kernel but
    // written nowhere.
    if (HasSelection(viewer)) {
      WriteCogLong(cx, v, viewer.SelectedRow);
    } else {
      SendLong(cx, v);
    }
  }
  CogDump(cx);
  // Cleared before the refresh, which puts the selected long's bits into the field; the other
  // order would wipe them.
  viewer.ValueField.clear();
  RefreshCogViewer(cx, viewer, listing);
}

}  // namespace owlet
