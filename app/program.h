#pragma once
// The program's wiring: it owns the state record, the menu model, the
// listing's rows and the viewers' models, and answers the core's calls to the
// other components by calling the real ones.

#include <memory>

#include "core/context.h"
#include "core/parts.h"
#include "ide/desktop.h"
#include "core/listing_model.h"
#include "viewers/cog_viewer.h"
#include "viewers/hub_viewer.h"
#include "viewers/pin_window.h"

namespace owlet {

class Program : public Parts {
public:
  // desktop: the other programs' windows, for the IDE bridge.
  Program(UiHost& ui, Clock& clock, SerialPortOpener& ports, Desktop& desktop);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Context& cx() { return cx_; }
  DebugState& st() { return *state_; }
  MenuModel& menu() { return menu_; }
  Listing& listing() { return listing_; }
  CogViewer& cogViewer() { return cog_; }
  HubViewer& hubViewer() { return hub_; }
  PinWindow& pinWindow() { return pin_; }

  void ScanSource(const std::string& path) override;
  void SetFirstColumnBackgrounds(uint32_t colour) override;
  void HighlightPcRow(int32_t address) override;
  void ClearPcRow(int32_t address) override;
  void EnsureRowVisible(int32_t row) override;
  void RefreshCodeColumn() override;
  bool RowChecked(int32_t row) override;
  uint32_t FirstColumnTextColour(int32_t row) override;
  void SetAddress() override;
  void ToggleBreakpoint() override;
  void ToggleWatchpoint() override;
  void ClearAllBreakpoints() override;
  void ListingEvent() override;
  std::string WindowTitle(uint64_t window) override;

  void OpenCogViewer() override;
  void RefreshCogViewer() override;
  void LayoutCogViewer() override;
  void CogListEvent() override;
  void CogValueFocus() override;
  void CogUpdate() override;

  void OpenHubViewer() override;
  void ReadHubPage() override;
  void FillHubViewer() override;
  void LayoutHubViewer() override;
  void HubUpdate() override;
  void HubFormatEvent() override;
  void HubAddressEvent() override;
  void HubPreviousPage() override;
  void HubNextPage() override;

  void OpenPinViewer() override;
  void DrawPins(uint32_t states) override;
  void ShowAbout() override;
  void DrawAbout() override;

  void ReadSettings(const std::string& path) override;
  void SaveSettings(const std::string& path) override;

  void GetAsmCode() override;
  void UploadCode() override;
  void OpenSourceFile() override;
  void MainMinimised() override;
  void MainRestored() override;

  void BuildMainWindow() override;
  void FinishMenus() override;
  void FitListing() override;
  void FontSize(int points) override;
  void ViewersOnTop() override;
  void AutoMode() override;
  void UsersManual() override;
  void Website() override;

private:
  std::unique_ptr<DebugState> state_;  // allocated once, for the whole run
  MenuModel menu_;
  Listing listing_;
  CogViewer cog_;
  HubViewer hub_;
  PinWindow pin_;
  Desktop& desktop_;
  Context cx_;
};

}  // namespace owlet
