#pragma once
// The window system as the program sees it. ui/qt implements it with Qt; the
// tests have a recording implementation that also answers dialogs. The
// program's own data (listing rows, viewer rows, drawings, menu labels and
// check marks) lives in its models; the host shows them and watches each
// model, which announces its own changes.

#include <optional>
#include <string>

#include "core/debug_state.h"
#include "core/windows.h"

namespace owlet {

// The models a host shows.
enum class ModelId { Listing, Menu, CogViewer, HubViewer, PinImage, AboutPanel, Terminal };

class UiHost {
public:
  virtual ~UiHost() = default;

  // Creates the main window, hidden, with the menu bar of the menu table,
  // the two-field status bar and the listing; ShowMainWindow shows it.
  // Hosts without windows (a printing tool) need none of the three.
  virtual void BuildMainWindow() {}
  virtual void ShowMainWindow() {}
  // Binds the shortcuts of the menu table to the main window.
  virtual void RegisterShortcuts() {}

  // Status bar: field 0 shows positions, field 1 every message.
  virtual void SetStatusText(int field, const std::string& text) = 0;

  // A modal message box with one OK button; returns when it is dismissed.
  virtual void MessageBox(const std::string& title, const std::string& text) = 0;

  // A modal one-line input dialog; the answer, or the empty text when cancelled.
  virtual std::string InputDialog(const std::string& title, const std::string& prompt,
                                  const std::string& preset) = 0;

  // The open-file dialog; the chosen full path, or the empty text when
  // cancelled. filter is "label|patterns|label|patterns...".
  virtual std::string OpenFileDialog(const std::string& title, const std::string& startDir,
                                     const std::string& filter) = 0;

  // The four windows. OpenWindow creates a tool window at its creation
  // geometry, replacing one that is open.
  virtual bool IsOpen(WindowId window) = 0;
  virtual void OpenWindow(WindowId window) = 0;
  virtual void CloseWindow(WindowId window) = 0;
  virtual void Minimise(WindowId window) = 0;
  virtual void Restore(WindowId window) = 0;
  virtual void SetTopmost(WindowId window, bool topmost) = 0;
  virtual void SetGeometry(WindowId window, const Geometry& geometry) = 0;
  virtual Geometry GetGeometry(WindowId window) = 0;
  virtual void SetTitle(WindowId window, const std::string& title) = 0;
  // The program's window that has the focus, or none.
  virtual std::optional<WindowId> ActiveWindow() = 0;
  virtual void Activate(WindowId window) = 0;

  // The listing's font, and scrolling it so a row is entirely visible.
  virtual void SetListingFont(const Font& font) = 0;
  // Places the listing in the main window's client area.
  virtual void PlaceListing(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  virtual void EnsureRowVisible(int row) = 0;

  // The repeating timer on the main window.
  virtual void StartTimer(int ms) = 0;
  virtual void StopTimer() = 0;

  // count rounds: let the window system handle at most one pending message,
  // then sleep 10 ms. Program events that come up meanwhile are dropped; true
  // when the Stop command was among them, which the caller then carries out.
  virtual bool PumpEvents(int count) = 0;

  // Opens a document or a web address with the desktop's default application.
  virtual void OpenWithDesktop(const std::string& pathOrUrl) = 0;
};

}  // namespace owlet
