#pragma once
// The other components as a test sees them: every call is recorded as a
// line of text ("HighlightPcRow 12"), and the listing queries answer from
// tables the test fills. It plays every role the core reaches and has a
// dispatch table of its own, whose commands of the other components are
// recorded too; the core's own commands act.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/components.h"
#include "core/listing_model.h"

namespace owlet {
class ListingComponent;
}

namespace owlet::testing {

// The window's name as the recorders write it ("CogViewer").
std::string WindowName(WindowId window);

class RecordingComponents : public ListingMarks,
                       public Viewers,
                       public SettingsFile,
                       public IdeBridge,
                       public MainWindow {
public:
  RecordingComponents();
  ~RecordingComponents() override;

  // The roles as the core's context holds them.
  operator Components() { return {*this, *this, *this, *this, *this, commands}; }

  std::vector<std::string> calls;
  std::map<int32_t, bool> checkedRows;
  std::map<int32_t, uint32_t> textColours;
  std::map<uint64_t, std::string> windowTitles;
  CommandTable commands;

  // The real listing on rows behind the recorder, as the program wires it:
  // every listing call is still recorded, then carried out on rows, and the
  // listing's commands act.
  void WireListing(Context& cx, Listing& rows);

  // The listing.
  void ScanSource(const std::string& path, const std::string& ideTitle) override;
  void SetFirstColumnBackgrounds(uint32_t colour) override;
  void HighlightPcRow(int32_t address) override;
  void ClearPcRow(int32_t address) override;
  void EnsureRowVisible(int32_t row) override;
  void RefreshCodeColumn() override;
  void CheckCodes() override;
  bool RowChecked(int32_t row) override;
  uint32_t FirstColumnTextColour(int32_t row) override;

  // The viewers ("Open CogViewer", "LayOut HubViewer").
  void Open(WindowId window) override;
  void LayOut(WindowId window) override;
  void RefreshCogViewer() override { calls.push_back("RefreshCogViewer"); }
  void RefreshHubViewer() override { calls.push_back("RefreshHubViewer"); }
  void DrawPins(uint32_t states) override;
  void DrawAbout() override { calls.push_back("DrawAbout"); }
  // "ShowProgramText" and the text.
  void ShowProgramText(const std::string& text) override { calls.push_back("ShowProgramText " + text); }

  // The settings file.
  void ReadSettings(const std::string& path) override { calls.push_back("ReadSettings " + path); }
  void SaveSettings(const std::string& path) override { calls.push_back("SaveSettings " + path); }

  // The IDE bridge.
  void MainMinimised() override { calls.push_back("MainMinimised"); }
  void MainRestored() override { calls.push_back("MainRestored"); }
  // The title from windowTitles, cut as the program reads titles.
  std::string WindowTitle(uint64_t window) override;

  // The main window.
  void BuildMainWindow() override { calls.push_back("BuildMainWindow"); }
  void FinishMenus() override { calls.push_back("FinishMenus"); }
  void FitListing() override { calls.push_back("FitListing"); }

private:
  std::unique_ptr<ListingComponent> listing_;  // none: the queries answer from the tables
};

}  // namespace owlet::testing
