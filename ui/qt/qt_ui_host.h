#pragma once
// The window system of the program on Qt: the main window with its menus,
// shortcuts, status bar and listing, the tool windows, the dialogs, the
// timer and the event glue. Qt's signals and window events become program
// events, handed to the dispatcher one at a time.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "core/clock.h"
#include "core/events.h"
#include "core/listing_model.h"
#include "core/menu.h"
#include "viewers/cog_viewer.h"
#include "viewers/hub_viewer.h"
#include "viewers/pin_window.h"
#include "viewers/terminal.h"
#include "ui/qt/event_queue.h"
#include "core/ui_host.h"

class QAction;
class QDialog;
class QLabel;
class QMainWindow;
class QTableView;
class QWidget;

namespace owlet {

class ListingTableModel;
class StatusFields;
class WindowEventFilter;
class ToolKeyFilter;

class QtUiHost : public UiHost {
public:
  explicit QtUiHost(Clock& clock);
  ~QtUiHost() override;
  QtUiHost(const QtUiHost&) = delete;
  QtUiHost& operator=(const QtUiHost&) = delete;

  // The models the windows show; they belong to the program.
  struct Models {
    MenuModel& menu;
    Listing& listing;
    CogViewer& cog;
    HubViewer& hub;
    PinWindow& pin;
    Terminal& terminal;
  };
  void Attach(const Models& models);
  void SetDispatcher(std::function<void(const Event&)> dispatch);
  // Runs work (start-up, say) as one program event.
  void RunAsEvent(const std::function<void()>& work) { events_.RunAsEvent(work); }
  void Post(const Event& event) { events_.Post(event); }

  // The widgets, for the desktop tests.
  QMainWindow* MainWindowWidget() const;
  QTableView* ListingView() const { return listingView_; }
  QLabel* StatusField(int field) const;
  QAction* Action(MenuId id) const { return actions_[static_cast<size_t>(id)]; }
  QWidget* Window(WindowId window) const;
  std::optional<WindowId> WindowOf(const QWidget* widget) const;

  void BuildMainWindow() override;
  void ShowMainWindow() override;
  void RegisterShortcuts() override;
  void SetStatusText(int field, const std::string& text) override;
  void MessageBox(const std::string& title, const std::string& text) override;
  std::string InputDialog(const std::string& title, const std::string& prompt,
                          const std::string& preset) override;
  std::string OpenFileDialog(const std::string& title, const std::string& startDir,
                             const std::string& filter) override;
  bool IsOpen(WindowId window) override;
  void OpenWindow(WindowId window) override;
  void CloseWindow(WindowId window) override;
  void Minimise(WindowId window) override;
  void Restore(WindowId window) override;
  void SetTopmost(WindowId window, bool topmost) override;
  void SetGeometry(WindowId window, const Geometry& geometry) override;
  Geometry GetGeometry(WindowId window) override;
  void SetTitle(WindowId window, const std::string& title) override;
  std::optional<WindowId> ActiveWindow() override;
  void Activate(WindowId window) override;
  void SetListingFont(const Font& font) override;
  void PlaceListing(int x, int y, int width, int height) override;
  void EnsureRowVisible(int row) override;
  // Shows a model again; each attached model calls it on its changes.
  void ModelChanged(ModelId model);
  void StartTimer(int ms) override;
  void StopTimer() override;
  bool PumpEvents(int count) override;
  void OpenWithDesktop(const std::string& pathOrUrl) override;

private:
  void SyncMenu();
  void SyncListingSelection();
  void ListingSelectionChanged();
  void WatchWindow(QWidget* window);
  QWidget* CreateToolWindow(WindowId window);
  void ShowViewerModel(ModelId model);
  QWidget* DialogParent() const;
  void StandOnTop(QDialog& dialog) const;

  Clock& clock_;
  EventQueue events_;
  MenuModel* menu_ = nullptr;
  Listing* listing_ = nullptr;
  CogViewer* cogModel_ = nullptr;
  HubViewer* hubModel_ = nullptr;
  PinWindow* pinModel_ = nullptr;
  Terminal* terminalModel_ = nullptr;
  std::unique_ptr<QMainWindow> main_;
  std::map<WindowId, QPointer<QWidget>> tools_;
  std::array<QAction*, kMenuItems> actions_{};
  StatusFields* status_ = nullptr;
  bool statusWritten_[2] = {false, false};
  ListingTableModel* listingModel_ = nullptr;
  QTableView* listingView_ = nullptr;
  bool syncingSelection_ = false;
  QTimer timer_;
  std::unique_ptr<WindowEventFilter> windowFilter_;
  std::unique_ptr<ToolKeyFilter> keyFilter_;
};

}  // namespace owlet
