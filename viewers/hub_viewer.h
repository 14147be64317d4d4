#pragma once
// The Main RAM viewer's model: the 128 rows of the hub list, the format box,
// the address field and where the controls stand. The window side shows it
// and writes the user's choices (format, field text) into it before raising
// an event.

#include <string>
#include <vector>

#include "core/context.h"
#include "viewers/control_rect.h"

namespace owlet {

inline constexpr const char* kHubViewerTitle = "MainRAM viewer";
inline constexpr const char* kHubFromAddrText = "from Addr";
inline constexpr const char* kHubPreviousText = "<";
inline constexpr const char* kHubNextText = ">";
inline constexpr const char* kHubUpdateText = "Update";
inline constexpr const char* kLongDataFile = "longdata.txt";

struct HubViewer {
  std::vector<std::string> Rows;
  // Counts the fills: every fill rebuilds the list, which the window then
  // shows afresh from its top, also when the rows came out the same.
  int FillNumber = 0;
  int SelectedRow = -1;                 // -1: none
  std::vector<std::string> FormatItems; // filled when the window opens
  int Format = 0;                       // the selected item of the format box
  std::string AddressField;
  Font ListFont;  // taken from ListingFont when the window opens
  ChangeSignal Changed;
  ControlRect List{5, 5, CreationGeometry(WindowId::HubViewer).Width - 10, 170};
  ControlRect FormatBox{5, 180, 70, 100};
  ControlRect FromAddrLabel{80, 182, 50, 15};  // right-aligned
  ControlRect AddressBox{135, 180, 50, 20};
  ControlRect PreviousButton{187, 180, 18, 20};
  ControlRect NextButton{206, 180, 18, 20};
  ControlRect UpdateButton{225, 180, 60, 20};
};

// Creates the window afresh (replacing an open one) and shows the page held
// now, without reading.
void OpenHubViewer(Context& cx, HubViewer& viewer);

// Takes HubAddress from the address field and reads the page; nothing with
// the port closed.
void ReadHubPage(Context& cx, HubViewer& viewer);

// Rebuilds the rows from HubPage and HubAddress; nothing while the window is
// closed.
void FillHubViewer(Context& cx, HubViewer& viewer);

// Places the controls for the window's current client size.
void LayoutHubViewer(Context& cx, HubViewer& viewer);

// Control events. Update (and every other road to a fresh page) reads the
// page the address field names and shows it.
void HubUpdate(Context& cx, HubViewer& viewer);
void HubFormatEvent(Context& cx, HubViewer& viewer);
void HubAddressEvent(Context& cx, HubViewer& viewer);  // "save" writes longdata.txt
void HubPreviousPage(Context& cx, HubViewer& viewer);
void HubNextPage(Context& cx, HubViewer& viewer);

// Writes the page held now to "longdata.txt" in the SpinPath folder and says
// "done" in the address field; a file that cannot be made changes nothing,
// and one that cannot be written in full (a full disk) leaves the field as
// it was.
void SaveHubPage(Context& cx, HubViewer& viewer);

}  // namespace owlet
