/*
 * Stands in for the program's parts by doing none of their work: a command or drawing call only
 * appends its name, and its argument if it has one, to one shared list. A test fills the maps
 * before the code under test asks its queries, runs that code, then compares the list with the
 * lines it expects. The queries RowChecked, FirstColumnTextColour and WindowTitle leave no line.
 */
#pragma once
// The other components as a test sees them: every call is recorded as a
// line of text ("HighlightPcRow 12"), and the listing queries answer from
// tables the test fills.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/parts.h"

namespace owlet::testing {

class RecordingParts : public Parts {
public:
  // One list for listing, viewers, settings and windows alike, so the order between different
  // parts can be checked too. Nothing here empties it; a test that wants the lines of one step
  // alone clears it first.
  std::vector<std::string> calls;
  // Keyed by row. Only the test changes it: ToggleBreakpoint and ClearAllBreakpoints record their
  // names and leave these marks as they are.
  std::map<int32_t, bool> checkedRows;
  // Keyed by row; a row without an entry reads as colour 0.
  std::map<int32_t, uint32_t> textColours;
  // Keyed by the number passed to WindowTitle; a number without an entry reads as an empty title.
  std::map<uint64_t, std::string> windowTitles;

  void ScanSource(const std::string& path) override { calls.push_back("ScanSource " + path); }
  void SetFirstColumnBackgrounds(uint32_t colour) override;
  void HighlightPcRow(int32_t address) override;
  void ClearPcRow(int32_t address) override;
  void EnsureRowVisible(int32_t row) override;
  void RefreshCodeColumn() override { calls.push_back("RefreshCodeColumn"); }
  bool RowChecked(int32_t row) override;
  uint32_t FirstColumnTextColour(int32_t row) override;
  void SetAddress() override { calls.push_back("SetAddress"); }
  void ToggleBreakpoint() override { calls.push_back("ToggleBreakpoint"); }
  void ToggleWatchpoint() override { calls.push_back("ToggleWatchpoint"); }
  void ClearAllBreakpoints() override { calls.push_back("ClearAllBreakpoints"); }
  void ListingEvent() override { calls.push_back("ListingEvent"); }
  std::string WindowTitle(uint64_t window) override;

  void OpenCogViewer() override { calls.push_back("OpenCogViewer"); }
  void RefreshCogViewer() override { calls.push_back("RefreshCogViewer"); }
  void LayoutCogViewer() override { calls.push_back("LayoutCogViewer"); }
  void CogListEvent() override { calls.push_back("CogListEvent"); }
  void CogValueFocus() override { calls.push_back("CogValueFocus"); }
  void CogUpdate() override { calls.push_back("CogUpdate"); }

  void OpenHubViewer() override { calls.push_back("OpenHubViewer"); }
  // Reading and filling leave separate lines, so a test can tell a fresh read of the page from a
  // mere refill, and see which came first.
  void ReadHubPage() override { calls.push_back("ReadHubPage"); }
  void FillHubViewer() override { calls.push_back("FillHubViewer"); }
  void LayoutHubViewer() override { calls.push_back("LayoutHubViewer"); }
  void HubUpdate() override { calls.push_back("HubUpdate"); }
  void HubFormatEvent() override { calls.push_back("HubFormatEvent"); }
  void HubAddressEvent() override { calls.push_back("HubAddressEvent"); }
  void HubPreviousPage() override { calls.push_back("HubPreviousPage"); }
  void HubNextPage() override { calls.push_back("HubNextPage"); }

  void OpenPinViewer() override { calls.push_back("OpenPinViewer"); }
  void DrawPins(uint32_t states) override;
  void ShowAbout() override { calls.push_back("ShowAbout"); }
  void DrawAbout() override { calls.push_back("DrawAbout"); }

  // The path follows one space, without quotes, so an empty path leaves "ReadSettings " with the
  // space at its end.
  void ReadSettings(const std::string& path) override { calls.push_back("ReadSettings " + path); }
  void SaveSettings(const std::string& path) override { calls.push_back("SaveSettings " + path); }

  void GetAsmCode() override { calls.push_back("GetAsmCode"); }
  void UploadCode() override { calls.push_back("UploadCode"); }
  void OpenSourceFile() override { calls.push_back("OpenSourceFile"); }
  void MainMinimised() override { calls.push_back("MainMinimised"); }
  void MainRestored() override { calls.push_back("MainRestored"); }

  void BuildMainWindow() override { calls.push_back("BuildMainWindow"); }
  void FinishMenus() override { calls.push_back("FinishMenus"); }
  void FitListing() override { calls.push_back("FitListing"); }
  // The size becomes part of the line: FontSize(12) records "FontSize 12".
  void FontSize(int points) override { calls.push_back("FontSize " + std::to_string(points)); }
  void ViewersOnTop() override { calls.push_back("ViewersOnTop"); }
  void AutoMode() override { calls.push_back("AutoMode"); }
  void UsersManual() override { calls.push_back("UsersManual"); }
  void Website() override { calls.push_back("Website"); }
};

}  // namespace owlet::testing
