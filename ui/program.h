#pragma once
// The program's wiring: it owns the state record, the menu model and the
// listing's rows, and answers the core's calls to the other components by
// calling the real ones.

#include <memory>

#include "core/context.h"
#include "core/parts.h"
#include "listing/listing_model.h"

namespace owlet {

class Program : public Parts {
public:
  Program(UiHost& ui, Clock& clock, SerialPortOpener& ports);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Context& cx() { return cx_; }
  DebugState& st() { return *state_; }
  MenuModel& menu() { return menu_; }
  Listing& listing() { return listing_; }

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

  void ReadSettings(const std::string& path) override;
  void SaveSettings(const std::string& path) override;

  void OpenSourceFile() override;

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
  Context cx_;
};

}  // namespace owlet
