/*
 * Carries out the program's window calls with Qt widgets and turns what the user does into program
 * events. Menu choices, shortcuts, listing clicks and timer ticks leave through Post; changes come
 * the other way, from a model's signal through ModelChanged to the widget that shows it. The main
 * window is built once and kept, while tool windows are made by OpenWindow and found by id in
 * tools_. Attach has to come before a viewer is opened, since a viewer without its model comes up
 * as an empty frame. Texts change between the program's code page and Qt's strings at this border.
 */
#include "ui/qt/qt_ui_host.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QUrl>
#include <QWindow>

#include "ui/menu_table.h"
#include "ui/qt/file_filter.h"
#include "ui/qt/listing_table_model.h"
#include "ui/qt/listing_view.h"
#include "ui/qt/source_file_dialog.h"
#include "ui/qt/status_fields.h"
#include "ui/qt/viewers/viewer_qt.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "ui/qt/viewers/hub_viewer_widget.h"
#include "ui/qt/viewers/pin_window_widget.h"
#include "ui/qt/viewers/terminal_widget.h"
#include "ui/qt/window_events.h"

namespace owlet {

namespace {

// Takes Pause and the function keys only. Both numberings run without gaps, so the distance from
// F1 carries over: F9 is 8 past F1 and gives Qt::Key_F1 + 8, which is Qt::Key_F9.
int QtKey(int virtualKey) {
  if (virtualKey == kVkPause) return Qt::Key_Pause;
  return Qt::Key_F1 + (virtualKey - kVkF1);
}

}  // namespace

QtUiHost::QtUiHost(Clock& clock)
    : clock_(clock),
      windowFilter_(std::make_unique<WindowEventFilter>(*this)),
      keyFilter_(std::make_unique<ToolKeyFilter>(*this)) {
  // Qt would otherwise end its event loop once the last visible window is closed.
  QApplication::setQuitOnLastWindowClosed(false);
  // Installed on the application, the filter sees the events of every widget, not just those of
  // one window.
  qApp->installEventFilter(keyFilter_.get());
  QObject::connect(&timer_, &QTimer::timeout, [this] { Post(Event::Of(EventKind::TimerTick, WindowId::Main)); });
  // Qt flips a checkable item by itself when it is clicked. Copying the model back after the
  // events puts the mark where the program wants it, even if the command left it unchanged.
  events_.SetAfterEvents([this] { SyncMenu(); });
}

// The application filter goes first, so no event reaches it while the windows are being destroyed.
// Tool windows have no parent and must be deleted here one by one; an entry whose widget is
// already gone is null, which delete accepts.
QtUiHost::~QtUiHost() {
  qApp->removeEventFilter(keyFilter_.get());
  timer_.stop();
  for (auto& [id, tool] : tools_) delete tool.data();
  main_.reset();
}

// Keeps pointers to the models, not copies, so they must live as long as this host uses them. It
// may run before or after BuildMainWindow: whichever comes second connects the listing's rows to
// the table.
void QtUiHost::Attach(const Models& models) {
  menu_ = &models.menu;
  listing_ = &models.listing;
  cogModel_ = &models.cog;
  hubModel_ = &models.hub;
  pinModel_ = &models.pin;
  terminalModel_ = &models.terminal;
  if (listingModel_) listingModel_->Attach(listing_);
  const std::pair<ChangeSignal*, ModelId> watched[] = {
      {&models.menu.Changed, ModelId::Menu},        {&models.listing.Changed, ModelId::Listing},
      {&models.cog.Changed, ModelId::CogViewer},    {&models.hub.Changed, ModelId::HubViewer},
      {&models.pin.PinImageChanged, ModelId::PinImage},
      {&models.pin.AboutPanelChanged, ModelId::AboutPanel},
      {&models.terminal.TextChanged, ModelId::Terminal},
  };
  // The id is copied into the callback, which outlives this loop.
  for (const auto& [signal, model] : watched) signal->Watch([this, id = model] { ModelChanged(id); });
}

void QtUiHost::SetDispatcher(std::function<void(const Event&)> dispatch) {
  events_.SetDispatcher(std::move(dispatch));
}

QMainWindow* QtUiHost::MainWindowWidget() const { return main_.get(); }

// Null stands for a window that is not open. The calls below rely on this to ignore such windows.
QWidget* QtUiHost::Window(WindowId window) const {
  if (window == WindowId::Main) return main_.get();
  const auto it = tools_.find(window);
  return it == tools_.end() ? nullptr : it->second.data();
}

// Matches only the windows themselves. A dialog or a child widget gives no id.
std::optional<WindowId> QtUiHost::WindowOf(const QWidget* widget) const {
  if (!widget) return std::nullopt;
  if (widget == main_.get()) return WindowId::Main;
  for (const auto& [id, tool] : tools_) {
    if (tool && tool.data() == widget) return id;
  }
  return std::nullopt;
}

void QtUiHost::WatchWindow(QWidget* window) { window->installEventFilter(windowFilter_.get()); }

void QtUiHost::BuildMainWindow() {
  main_ = std::make_unique<QMainWindow>();
  QMenuBar* bar = main_->menuBar();
  for (const MenuDef& def : MenuBar()) {
    QMenu* menu = bar->addMenu(QStringOfCp1252(def.title));
    // The menu that receives the next entry: the sub-menu between its two markers, otherwise the
    // menu itself. Sub-menus are always added to the outer menu, so the table can nest one level
    // deep.
    QMenu* into = menu;
    for (const MenuEntry& entry : def.entries) {
      switch (entry.kind) {
        case MenuEntryKind::Separator:
          into->addSeparator();
          break;
        case MenuEntryKind::SubMenuBegin:
          into = menu->addMenu(QStringOfCp1252(entry.label));
          break;
        case MenuEntryKind::SubMenuEnd:
          into = menu;
          break;
        case MenuEntryKind::Item: {
          QAction* action = into->addAction(QStringOfCp1252(entry.label));
          action->setCheckable(entry.checkable);
          const MenuId id = entry.id;
          // Connected to triggered rather than toggled: SyncMenu's setChecked raises only toggled,
          // so bringing the marks up to date posts no command.
          QObject::connect(action, &QAction::triggered, [this, id] { Post(Event::MenuCommand(id)); });
          // Indexed by the id's number, which is how SyncMenu finds the action again.
          actions_[static_cast<size_t>(id)] = action;
          break;
        }
      }
    }
  }

  status_ = new StatusFields;
  main_->setStatusBar(status_);
  // Field 0 is drawn raised until text is first written into it.
  status_->Field(0)->setFrameStyle(QFrame::Panel | QFrame::Raised);

  // The client area has no layout. The listing stays where PlaceListing puts it and does not
  // follow the window's size by itself.
  auto* client = new QWidget;
  main_->setCentralWidget(client);
  listingModel_ = new ListingTableModel(client);
  listingModel_->Attach(listing_);
  listingModel_->onCheckClicked = [this] { Post(Event::ControlEvent(WindowId::Main, ControlId::Listing)); };
  listingView_ = CreateListingView(client, listingModel_);
  auto listingEvent = [this] { Post(Event::ControlEvent(WindowId::Main, ControlId::Listing)); };
  QObject::connect(listingView_, &QAbstractItemView::clicked, listingEvent);
  QObject::connect(listingView_, &QAbstractItemView::doubleClicked, listingEvent);
  QObject::connect(listingView_, &QWidget::customContextMenuRequested, listingEvent);
  // The selection model comes into being when the view is given its model, so this has to follow
  // CreateListingView.
  QObject::connect(listingView_->selectionModel(), &QItemSelectionModel::selectionChanged,
                   [this] { ListingSelectionChanged(); });
  // A reset of the model replaces the selection model's contents.
  QObject::connect(listingModel_, &QAbstractItemModel::modelReset, [this] { SyncListingSelection(); });

  WatchWindow(main_.get());
  // The actions were made from the table's labels and without marks; this brings in the menu
  // model's state.
  SyncMenu();
}

void QtUiHost::ShowMainWindow() {
  if (main_) main_->show();
}

// Needs the main window and is meant to run once. A second set of the same keys would make them
// ambiguous, and Qt then no longer raises activated for them.
void QtUiHost::RegisterShortcuts() {
  if (!main_) return;
  for (const Shortcut& s : Shortcuts()) {
    const QKeyCombination keys(s.shift ? Qt::ShiftModifier : Qt::NoModifier,
                               static_cast<Qt::Key>(QtKey(s.virtualKey)));
    auto* shortcut = new QShortcut(QKeySequence(keys), main_.get());
    shortcut->setContext(Qt::WindowShortcut);
    const MenuId id = s.id;
    QObject::connect(shortcut, &QShortcut::activated, [this, id] { Post(Event::MenuCommand(id)); });
  }
}

// Copies labels and marks from the model to the actions, never back. It does nothing before
// Attach, and skips ids that have no action yet.
void QtUiHost::SyncMenu() {
  if (!menu_) return;
  for (int i = 0; i < kMenuItems; ++i) {
    QAction* action = actions_[static_cast<size_t>(i)];
    if (!action) continue;
    const auto id = static_cast<MenuId>(i);
    action->setText(QStringOfCp1252(menu_->Label(id)));
    if (action->isCheckable()) action->setChecked(menu_->Checked(id));
  }
}

// From the view to the program. The row is stored before the event is posted, so a handler already
// finds the new selection; -1 means that nothing is selected.
void QtUiHost::ListingSelectionChanged() {
  // While SyncListingSelection is at work the change came from the program. Passing it on would
  // overwrite SelectedRow and post an event nobody caused.
  if (syncingSelection_ || !listing_) return;
  const QModelIndexList selected = listingView_->selectionModel()->selectedIndexes();
  listing_->SelectedRow = selected.isEmpty() ? -1 : selected.first().row();
  Post(Event::ControlEvent(WindowId::Main, ControlId::Listing));
}

// From the program to the view. A SelectedRow outside the table, such as 7 with 5 rows, clears the
// view's selection but is itself left as it is.
void QtUiHost::SyncListingSelection() {
  if (!listingView_ || !listing_) return;
  syncingSelection_ = true;
  QItemSelectionModel* selection = listingView_->selectionModel();
  const int row = listing_->SelectedRow;
  if (row >= 0 && row < listingModel_->rowCount()) {
    const QModelIndex index = listingModel_->index(row, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  } else {
    selection->clear();
  }
  syncingSelection_ = false;
}

QLabel* QtUiHost::StatusField(int field) const { return status_ ? status_->Field(field) : nullptr; }

// The first write to a field, even of an empty text, turns its frame from raised to sunken; later
// writes change only the text. Texts sent before the main window is built are dropped.
void QtUiHost::SetStatusText(int field, const std::string& text) {
  QLabel* label = StatusField(field);
  if (!label) return;
  const size_t f = field == 0 ? 0 : 1;
  if (!statusWritten_[f]) {
    statusWritten_[f] = true;
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  label->setText(QStringOfCp1252(text));
}

QWidget* QtUiHost::DialogParent() const {
  // The window whose command asked: a viewer's Update, or the main window,
  // which owns the dialogs of the menus and of whatever comes unasked.
  QWidget* active = QApplication::activeWindow();
  // With another dialog in front, or no window of the program active, the main window is the
  // parent.
  return WindowOf(active) ? active : main_.get();
}

// Call it before the dialog is shown, as changing the window flags hides a window that is already
// on screen.
void QtUiHost::StandOnTop(QDialog& dialog) const {
  // A tool window that stays on top would cover a dialog of an ordinary
  // window, its buttons and its text, so the dialog stays on top too.
  const bool toolOnTop = std::any_of(tools_.begin(), tools_.end(), [](const auto& tool) {
    return tool.second && tool.second->isVisible() && tool.second->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  });
  if (toolOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void QtUiHost::MessageBox(const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringOfCp1252(title), QStringOfCp1252(text), QMessageBox::Ok,
                  DialogParent());
  StandOnTop(box);
  box.exec();
}

// Cancel gives an empty string, and so does OK on an emptied field; the caller cannot tell them
// apart.
std::string QtUiHost::InputDialog(const std::string& title, const std::string& prompt,
                                  const std::string& preset) {
  QInputDialog dialog(DialogParent());
  dialog.setWindowTitle(QStringOfCp1252(title));
  dialog.setLabelText(QStringOfCp1252(prompt));
  dialog.setTextValue(QStringOfCp1252(preset));
  StandOnTop(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return Cp1252OfQString(dialog.textValue());
}

// An empty result means that the dialog was cancelled.
std::string QtUiHost::OpenFileDialog(const std::string& title, const std::string& startDir,
                                     const std::string& filter) {
  // Qt's own dialog has no read-only box to hide.
  SourceFileDialog dialog(DialogParent(), QStringOfCp1252(title), QStringOfCp1252(startDir),
                          QStringOfCp1252(QtFileFilter(filter)));
  StandOnTop(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return Cp1252OfQString(dialog.Chosen());
}

bool QtUiHost::IsOpen(WindowId window) { return Window(window) != nullptr; }

// A tool window that is already open is replaced by a fresh one. The new widget must be in tools_
// before SetGeometry, which looks it up by id, and it is watched and placed before it is shown.
void QtUiHost::OpenWindow(WindowId window) {
  if (window == WindowId::Main) return;  // built once, never replaced
  CloseWindow(window);
  QWidget* tool = CreateToolWindow(window);
  tools_[window] = tool;
  WatchWindow(tool);
  SetGeometry(window, CreationGeometry(window));
  tool->show();
}

QWidget* QtUiHost::CreateToolWindow(WindowId window) {
  // A sizeable frame with a minimise box and no maximise box.
  const Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint;
  const EventSink raise = [this](const Event& event) { Post(event); };
  switch (window) {
    case WindowId::CogViewer:
      if (cogModel_) return new CogViewerWidget(*cogModel_, raise, nullptr, flags);
      break;
    case WindowId::HubViewer:
      if (hubModel_) return new HubViewerWidget(*hubModel_, raise, nullptr, flags);
      break;
    case WindowId::PinWindow:
      if (pinModel_) return new PinWindowWidget(*pinModel_, nullptr, flags);
      break;
    case WindowId::Terminal:
      if (terminalModel_) return new TerminalWidget(*terminalModel_, raise, nullptr, flags);
      break;
    case WindowId::Main:
      break;
  }
  // Reached when the viewer's model has not been attached: a plain empty window that can still be
  // placed, titled and closed.
  return new QWidget(nullptr, flags);
}

void QtUiHost::ShowViewerModel(ModelId model) {
  switch (model) {
    case ModelId::CogViewer:
      if (auto* w = dynamic_cast<CogViewerWidget*>(Window(WindowId::CogViewer))) w->ModelChanged();
      break;
    case ModelId::HubViewer:
      if (auto* w = dynamic_cast<HubViewerWidget*>(Window(WindowId::HubViewer))) w->ModelChanged();
      break;
    case ModelId::PinImage:
    case ModelId::AboutPanel:
      if (auto* w = dynamic_cast<PinWindowWidget*>(Window(WindowId::PinWindow))) w->ModelChanged(model);
      break;
    case ModelId::Terminal:
      if (auto* w = dynamic_cast<TerminalWidget*>(Window(WindowId::Terminal))) w->ModelChanged();
      break;
    case ModelId::Listing:
    case ModelId::Menu:
      break;
  }
}

// The main window is only hidden and still counts as open. A tool window leaves tools_ at once, so
// the id is free for a new one although the old widget is deleted later, back in the event loop.
void QtUiHost::CloseWindow(WindowId window) {
  QWidget* widget = Window(window);
  if (!widget) return;
  // Hidden, not closed: a close event would come back as a close request.
  widget->hide();
  if (window != WindowId::Main) {
    tools_.erase(window);
    // The window may be the one whose event is being handled.
    widget->deleteLater();
  }
}

void QtUiHost::Minimise(WindowId window) {
  if (QWidget* w = Window(window)) w->showMinimized();
}

void QtUiHost::Restore(WindowId window) {
  if (QWidget* w = Window(window)) w->showNormal();
}

void QtUiHost::SetTopmost(WindowId window, bool topmost) {
  QWidget* w = Window(window);
  if (!w) return;
  // Read before the flag changes, because that change hides the window and the answer would then
  // be false.
  const bool visible = w->isVisible();
  const QPoint place = w->pos();
  w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  // Changing the flags takes the window off the screen; it comes back where it was.
  w->move(place);
  if (visible) w->show();
}

void QtUiHost::SetGeometry(WindowId window, const Geometry& geometry) {
  QWidget* w = Window(window);
  if (!w) return;
  // Left and Top place the frame. Until the window manager has framed a
  // window just shown, QWidget::move takes the frame to be empty and puts
  // the client area there; the window handle asks for the frame's place.
  // The size goes first, as a resize would send the old place again.
  w->resize(geometry.Width, geometry.Height);
  QWindow* handle = w->windowHandle();
  // A window that is not shown yet, as in OpenWindow, takes the other branch: there move keeps the
  // place for when it appears.
  if (handle && w->isVisible()) {
    handle->setFramePosition(QPoint(geometry.Left, geometry.Top));
  } else {
    w->move(geometry.Left, geometry.Top);
  }
}

// The place is that of the frame and the size that of the client area, the same mixture
// SetGeometry takes, so a stored geometry can be handed back unchanged. A window that is not open
// gives a default Geometry.
Geometry QtUiHost::GetGeometry(WindowId window) {
  QWidget* w = Window(window);
  if (!w) return {};
  return {w->x(), w->y(), w->width(), w->height()};
}

void QtUiHost::SetTitle(WindowId window, const std::string& title) {
  if (QWidget* w = Window(window)) w->setWindowTitle(QStringOfCp1252(title));
}

std::optional<WindowId> QtUiHost::ActiveWindow() { return WindowOf(QApplication::activeWindow()); }

void QtUiHost::Activate(WindowId window) {
  QWidget* w = Window(window);
  if (!w) return;
  w->raise();
  w->activateWindow();
}

void QtUiHost::SetListingFont(const Font& font) {
  if (listingView_) ApplyListingFont(listingView_, font);
}

void QtUiHost::PlaceListing(int x, int y, int width, int height) {
  if (listingView_) listingView_->setGeometry(x, y, width, height);
}

// Rows outside the table are ignored. Asking for column 0 also brings a list that was scrolled
// sideways back to its first column, which the view does for that column only.
void QtUiHost::EnsureRowVisible(int row) {
  if (!listingView_ || row < 0 || row >= listingModel_->rowCount()) return;
  listingView_->scrollTo(listingModel_->index(row, 0), QAbstractItemView::EnsureVisible);
}

void QtUiHost::ModelChanged(ModelId model) {
  switch (model) {
    case ModelId::Menu:
      SyncMenu();
      break;
    case ModelId::Listing:
      if (listingModel_) {
        // The table must take in the new rows first, as the selection is checked against its row
        // count.
        listingModel_->Refresh();
        SyncListingSelection();
      }
      break;
    default:
      ShowViewerModel(model);
      break;
  }
}

// Starting a timer that is already running restarts it with the new interval.
void QtUiHost::StartTimer(int ms) { timer_.start(ms); }

void QtUiHost::StopTimer() { timer_.stop(); }

// Keeps the windows painted during a pause of count rounds, each with a 10 ms sleep: 20 rounds
// last at least 200 ms. Program events raised meanwhile are dropped; the result tells whether a
// Stop was among them, and asking clears that note.
bool QtUiHost::PumpEvents(int count) {
  // The earlier setting is put back at the end, so a call made while events are already being
  // dropped does not switch them on again.
  const bool before = events_.Dropping();
  events_.SetDropping(true);
  for (int i = 0; i < count; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock_.SleepMs(10);
  }
  events_.SetDropping(before);
  return events_.TakeDroppedStop();
}

// A target containing "://" is taken as a web address. Anything else is a file: a bare name is
// first completed from the current folder, since a file URL needs the full path.
void QtUiHost::OpenWithDesktop(const std::string& pathOrUrl) {
  const QString target = QStringOfCp1252(pathOrUrl);
  const QUrl url = target.contains(QStringLiteral("://"))
                       ? QUrl(target)
                       : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
  QDesktopServices::openUrl(url);
}

}  // namespace owlet
