#pragma once
// The program's other components as the core reaches them: one small
// interface for each role the core needs, owned here by the side that calls
// it. The program implements them with the real components (app/program),
// tests with recorders.

#include <cstdint>
#include <string>

#include "core/windows.h"

namespace owlet {

class CommandTable;

// The listing's rows and the marks on them: the scan that fills them, the
// program counter's highlight, the code column, and what execution control
// reads back.
class ListingMarks {
public:
  virtual ~ListingMarks() = default;
  // ideTitle: the IDE window's title as read, which names the main window
  // after a source fetched from the IDE.
  virtual void ScanSource(const std::string& path, const std::string& ideTitle) = 0;
  virtual void SetFirstColumnBackgrounds(uint32_t colour) = 0;
  // Rows are found through LineMap.
  virtual void HighlightPcRow(int32_t address) = 0;
  virtual void ClearPcRow(int32_t address) = 0;
  virtual void EnsureRowVisible(int32_t row) = 0;
  virtual void RefreshCodeColumn() = 0;
  // After a load: assembles the source, marks the rows whose code the chip
  // does not hold and says so, or shows what the assembler refuses.
  virtual void CheckCodes() = 0;
  virtual bool RowChecked(int32_t row) = 0;
  // The first column's text colour; 0 for none and for black.
  virtual uint32_t FirstColumnTextColour(int32_t row) = 0;
};

// The tool windows: opening and laying them out at start and on a resize,
// and showing the chip's state again after it changed.
class Viewers {
public:
  virtual ~Viewers() = default;
  virtual void Open(WindowId window) = 0;
  // Places the controls of the COG RAM or Main RAM viewer for its window's
  // size (the pin window is drawn again instead).
  virtual void LayOut(WindowId window) = 0;
  virtual void RefreshCogViewer() = 0;
  // Reads the page the Main RAM viewer shows and shows it.
  virtual void RefreshHubViewer() = 0;
  virtual void DrawPins(uint32_t states) = 0;
  virtual void DrawAbout() = 0;
  // The program's own text, as its kernel sent it, for the Terminal; kept
  // whether the window is open or not.
  virtual void ShowProgramText(const std::string& text) = 0;
};

// The settings file.
class SettingsFile {
public:
  virtual ~SettingsFile() = default;
  virtual void ReadSettings(const std::string& path) = 0;
  virtual void SaveSettings(const std::string& path) = 0;
};

// The IDE bridge, as far as the window events and the load reach it.
class IdeBridge {
public:
  virtual ~IdeBridge() = default;
  // The Auto Mode actions.
  virtual void MainMinimised() = 0;
  virtual void MainRestored() = 0;
  // A desktop window's title as the program reads it: at most
  // kMaxTitleChars characters; empty for none.
  virtual std::string WindowTitle(uint64_t window) = 0;
};

// The most characters of a window title the program reads.
inline constexpr int kMaxTitleChars = 254;

// The main window's own building and layout.
class MainWindow {
public:
  virtual ~MainWindow() = default;
  virtual void BuildMainWindow() = 0;
  virtual void FinishMenus() = 0;
  virtual void FitListing() = 0;
};

struct Components {
  ListingMarks& listing;
  Viewers& viewers;
  SettingsFile& settings;
  IdeBridge& ide;
  MainWindow& mainWindow;
  // The handler of every menu command and control event.
  const CommandTable& commands;
};

}  // namespace owlet
