#pragma once
// The COG RAM viewer's model: the 512 rows of the cog list with their texts
// and Value-cell colours, the selection, the value field and where the
// controls stand. The window side shows it and reports the user's actions
// (the selection, the value field's text) into it before raising an event.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/listing_model.h"
#include "core/windows.h"
#include "viewers/control_rect.h"

namespace owlet {

struct CogRow {
  std::string Addr;
  std::string Value;
  std::string Label;
  std::optional<uint32_t> ValueBackground;  // none: the list's default
};

struct CogColumn {
  const char* Title;
  int Width;
};

inline constexpr std::array<CogColumn, 3> kCogColumns{{{"Addr", 45}, {"Value", 100}, {"Label", 110}}};
inline constexpr const char* kCogBitRuler = "10987654321098765432109876543210";
inline constexpr const char* kCogUpdateText = "Update";
inline constexpr const char* kCogViewerTitle = "COG RAM viewer";

struct CogViewer {
  std::vector<CogRow> Rows;  // row index = cog address once filled
  int SelectedRow = -1;      // -1: none
  std::string ValueField;
  // The last refresh showed no values: CogImage held another chip's longs
  // (CogImageStale), which the viewer never shows as this one's.
  bool ValuesHidden = false;
  Font ListFont;  // taken from ListingFont when the window opens
  ChangeSignal Changed;
  ControlRect List{5, 5, CreationGeometry(WindowId::CogViewer).Width - 10, 265};
  // The ruler and the field were made 205 and 200 wide for a smaller font
  // than the desktop's default: they take the room the wider window has,
  // so that 32 digits fit at a size that reads.
  ControlRect UpdateButton{286, 285, 70, 25};
  ControlRect BitRuler{7, 275, 275, 15};
  ControlRect ValueBox{4, 291, 274, 19};
};

// Creates the window afresh (replacing an open one) and fills the list.
void OpenCogViewer(Context& cx, CogViewer& viewer, const Listing& listing);

// Rewrites the rows from CogImage, marking what changed since the previous
// refresh; nothing while the window is closed. While CogImage is stale the
// Value cells are empty, and the refresh after that colours nothing, as the
// first fill.
void RefreshCogViewer(Context& cx, CogViewer& viewer, const Listing& listing);

// Places the controls for the window's current client size.
void LayoutCogViewer(Context& cx, CogViewer& viewer);

// Control events: any event of the cog list, the value field taking the
// focus, a click of Update.
void CogListEvent(Context& cx, CogViewer& viewer);
void CogValueFocus(CogViewer& viewer);
void CogUpdate(Context& cx, CogViewer& viewer, const Listing& listing);

}  // namespace owlet
