#pragma once
// The operations of the program's other components that the core calls: the
// listing, the viewers, the settings file, the IDE bridge and the main
// window. Each does nothing until its component is present; the program
// (app/program) overrides them with the real ones, tests with recorders.

#include <cstdint>
#include <string>

namespace owlet {

class Parts {
public:
  virtual ~Parts() = default;

  // The source scanner and the listing.
  virtual void ScanSource(const std::string& /*path*/) {}
  virtual void SetFirstColumnBackgrounds(uint32_t /*colour*/) {}
  virtual void HighlightPcRow(int32_t /*address*/) {}
  virtual void ClearPcRow(int32_t /*address*/) {}
  virtual void EnsureRowVisible(int32_t /*row*/) {}
  virtual void RefreshCodeColumn() {}
  virtual bool RowChecked(int32_t /*row*/) { return false; }
  // The first column's text colour; 0 for none and for black.
  virtual uint32_t FirstColumnTextColour(int32_t /*row*/) { return 0; }
  virtual void SetAddress() {}
  virtual void ToggleBreakpoint() {}
  virtual void ToggleWatchpoint() {}
  virtual void ClearAllBreakpoints() {}
  virtual void ListingEvent() {}
  // The title of a window of the desktop (for the IDE window's title).
  virtual std::string WindowTitle(uint64_t /*window*/) { return {}; }

  // The COG RAM viewer.
  virtual void OpenCogViewer() {}
  virtual void RefreshCogViewer() {}
  virtual void LayoutCogViewer() {}
  virtual void CogListEvent() {}
  virtual void CogValueFocus() {}
  virtual void CogUpdate() {}

  // The Main RAM viewer.
  virtual void OpenHubViewer() {}
  virtual void ReadHubPage() {}
  virtual void FillHubViewer() {}
  virtual void LayoutHubViewer() {}
  virtual void HubUpdate() {}
  virtual void HubFormatEvent() {}
  virtual void HubAddressEvent() {}
  virtual void HubPreviousPage() {}
  virtual void HubNextPage() {}

  // The pin window.
  virtual void OpenPinViewer() {}
  virtual void DrawPins(uint32_t /*states*/) {}
  virtual void ShowAbout() {}
  virtual void DrawAbout() {}

  // The settings file.
  virtual void ReadSettings(const std::string& /*path*/) {}
  virtual void SaveSettings(const std::string& /*path*/) {}

  // The IDE bridge.
  virtual void GetAsmCode() {}
  virtual void UploadCode() {}
  virtual void OpenSourceFile() {}
  virtual void MainMinimised() {}
  virtual void MainRestored() {}

  // The main window.
  virtual void BuildMainWindow() {}
  virtual void FinishMenus() {}
  virtual void FitListing() {}
  virtual void FontSize(int /*points*/) {}
  virtual void ViewersOnTop() {}
  virtual void AutoMode() {}
  virtual void UsersManual() {}
  virtual void Website() {}
};

}  // namespace owlet
