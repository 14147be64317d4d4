// The whole road of a debugging run on a real X display with a window
// manager: the fake IDE holds the source, a real owlet-sim serves it
// over a pseudo-terminal, and the program, with its real windows, is driven
// with xdotool's real keys and mouse from fetching the source to the pins.
// The road is taken twice with the same results: with owlet-sim's built-in
// kernel stand-in, and with the source's image (--build-image) on the whole
// chip, where the debug kernel of kernel/ answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <set>
#include <vector>

#include "tests/support/desktop_session.h"
#include "tests/system/road/ide_process.h"
#include "tests/support/qt_app.h"
#include "text/number_text.h"
#include "app/desktop_program.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "ui/qt/viewers/hub_viewer_widget.h"
#include "ui/qt/viewers/pin_window_widget.h"

namespace owlet {
namespace {

using testing::PumpUntil;
using testing::XdoTool;

constexpr const char* kIdeTitle = "Propeller Tool - road.spin";

std::string Key(const char* key) { return std::string("key --clearmodifiers ") + key; }

std::string Click(const QPoint& at) {
  return "mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " sleep 0.2 click 1";
}

QPoint Centre(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

QPoint CellCentre(QAbstractItemView* view, int row, int column) {
  const QModelIndex index = view->model()->index(row, column);
  view->scrollTo(index);
  return view->viewport()->mapToGlobal(view->visualRect(index).center());
}

// The listing row whose source line holds text, and the cog address it starts.
struct Line {
  int row = -1;
  int32_t address = -1;
};

Line LineOf(Program& p, const std::string& text) {
  Line line;
  const auto& rows = p.listing().Rows;
  for (size_t r = 0; r < rows.size() && line.row < 0; ++r) {
    if (rows[r].LineText.find(text) != std::string::npos) line.row = static_cast<int>(r);
  }
  for (int32_t a = kUserCodeStart; a < kCogLongs && line.row > 0; ++a) {
    if (p.st().LineMap[a] == line.row) return {line.row, a};
  }
  return line;
}

// The colour of P16's disc in the pin window, as shown.
QColor P16(PinWindowWidget* pins) {
  const QPixmap image = pins->ImageControl()->pixmap();
  return image.isNull() ? QColor() : image.toImage().pixelColor(64 * 2 + 38, 7);
}

std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class RoadTest : public ::testing::TestWithParam<bool> {
protected:
  std::string Status(int field) { return owlet_->host().StatusField(field)->text().toStdString(); }

  // Keeps the windows alive and notes every text status field 1 shows.
  void Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const std::string now = Status(1);
    if (shown_.empty() || shown_.back() != now) shown_.push_back(now);
  }
  std::function<void()> pump_ = [this] { Pump(); };

  bool Xdo(const std::vector<std::string>& runs) { return XdoTool(runs, pump_); }
  bool Until(const std::function<bool()>& done, int ms = 5000) { return PumpUntil(done, ms, pump_); }

  // The F-keys belong to the main window: it takes the focus first.
  bool MainKey(const char* key) {
    const std::string id = std::to_string(main_->winId());
    return Xdo({"windowactivate --sync " + id + " sleep 0.2 " + Key(key)});
  }
  // Presses key and waits for a break at which also() holds; shown_ starts
  // with the status from before the key. The break is told by also(), not by
  // a change of the status: a quick break may replace the key's own status
  // before a pump sees it.
  bool Breaks(const std::string& key, const std::function<bool()>& also) {
    shown_ = {Status(1)};
    if (!MainKey(key.c_str())) return false;
    return Until([&] { return owlet_->program().st().RunState == 0 && Status(1) == "Break" && also(); }, 8000);
  }
  bool BreaksAt(const std::string& key, int32_t address) {
    return Breaks(key, [&] { return owlet_->program().st().CurrentPc == address; });
  }
  // Selects a listing row with the mouse: on its address, right of its box.
  bool SelectRow(int row) {
    return Xdo({Click(CellCentre(owlet_->host().ListingView(), row, 0))}) &&
           Until([&] { return owlet_->program().listing().SelectedRow == row; });
  }
  template <class W>
  W* Viewer(WindowId window) {
    return dynamic_cast<W*>(owlet_->host().Window(window));
  }
  void Shot(QWidget* window, const char* name) {
    PumpUntil([] { return false; }, 200, pump_);  // painted
    window->grab().save(QString(OWLET_ARTIFACTS "/road_") + (GetParam() ? "kernel_" : "") + name + ".png");
  }

  std::unique_ptr<DesktopProgram> owlet_;
  QMainWindow* main_ = nullptr;
  std::vector<std::string> shown_;
};

TEST_P(RoadTest, FetchBreakStepWatchStopThenTheViewersAndThePins) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::SimSession sim("road.spin", OWLET_EXAMPLES, GetParam());
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";
  testing::IdeProcess ide(kIdeTitle, (sim.Folder() / "road.spin").string());
  ASSERT_TRUE(ide.Started()) << "the fake IDE showed no window";
  testing::TestApp(false);

  owlet_ = std::make_unique<DesktopProgram>();
  owlet_->Start();
  main_ = owlet_->host().MainWindowWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
  Program& p = owlet_->program();
  DebugState& st = p.st();
  const auto& rows = p.listing().Rows;
  EXPECT_EQ(Status(1), "Press F2 to connect");

  // F2: the IDE's text becomes asmsource.spin, the port opens and the load
  // reads the cog, scans the source and asks where the code sits.
  ASSERT_TRUE(MainKey("F2"));
  ASSERT_TRUE(Until([&] { return Status(0).rfind("@$", 0) == 0; }, 8000))
      << "status: " << Status(0) << " / " << Status(1);
  EXPECT_EQ(Status(0), "@$18 in MainRAM");
  EXPECT_TRUE(st.PortOpen());
  EXPECT_EQ(std::filesystem::path(st.SourcePath).filename(), "asmsource.spin");
  const std::vector<std::string> fetched = FileLines("asmsource.spin");
  EXPECT_NE(std::find(fetched.begin(), fetched.end(), "              call    #pause"), fetched.end());
  EXPECT_EQ(main_->windowTitle().toStdString(), "OWLET - road.spin");  // the IDE title's second field
  EXPECT_EQ(st.CurrentPc, 12);
  const Line start = LineOf(p, "mov     dira, ledmask");
  const Line loop = LineOf(p, "xor     outa, ledmask");
  const Line call = LineOf(p, "call    #pause");
  const Line add = LineOf(p, "add     count, #1");
  const Line jump = LineOf(p, "jmp     #loop");
  const Line count = LineOf(p, "count         long");
  ASSERT_EQ(start.address, 12);
  ASSERT_EQ(loop.address, 13);
  ASSERT_EQ(call.address, 14);
  ASSERT_EQ(add.address, 15);
  ASSERT_EQ(jump.address, 16);
  ASSERT_EQ(count.address, 23);
  EXPECT_EQ(rows[static_cast<size_t>(start.row)].Background[0], kColourPcRow);
  EXPECT_EQ(rows[static_cast<size_t>(start.row)].AddrText, "00C " + Hex(st.CogImage[12], 8));

  // The three viewers, from the Debug menu by their underlined letters;
  // Stop shares the P with the Pin Viewer, so P goes there in two presses.
  for (const char* letters : {"v", "m", "p p Return"}) {
    ASSERT_TRUE(MainKey("alt+d") && Xdo({"sleep 0.3 " + Key(letters)}));
  }
  CogViewerWidget* cog = nullptr;
  HubViewerWidget* hub = nullptr;
  PinWindowWidget* pins = nullptr;
  ASSERT_TRUE(Until([&] {
    cog = Viewer<CogViewerWidget>(WindowId::CogViewer);
    hub = Viewer<HubViewerWidget>(WindowId::HubViewer);
    pins = Viewer<PinWindowWidget>(WindowId::PinWindow);
    return cog && hub && pins && pins->isVisible();
  })) << "cog " << (cog != nullptr) << " hub " << (hub != nullptr) << " pins " << (pins != nullptr);
  // The viewers stay on top: beside the main window they leave its listing
  // free for the mouse.
  const int right = main_->frameGeometry().right() + 10;
  struct Place {
    QWidget* window;
    int y;
  };
  for (const Place& place : {Place{cog, 20}, Place{hub, 400}, Place{pins, 660}}) {
    QWidget* window = place.window->window();
    window->move(right, place.y);
    ASSERT_TRUE(Until([&] { return !window->frameGeometry().intersects(main_->frameGeometry()); }));
  }
  ASSERT_EQ(p.hubViewer().Rows.size(), 128u);
  EXPECT_EQ(p.hubViewer().Rows[18].substr(0, 16), "0048: L 00000000");  // nothing read yet
  EXPECT_EQ(P16(pins), QColor(255, 224, 224));                         // an input, low

  // F9 on the loop's first row, F5: the break there, with every viewer new.
  ASSERT_TRUE(SelectRow(loop.row));
  ASSERT_TRUE(MainKey("F9"));
  ASSERT_TRUE(Until([&] { return rows[static_cast<size_t>(loop.row)].Checked; }));
  ASSERT_TRUE(BreaksAt("F5", loop.address)) << "status: " << Status(1);
  EXPECT_EQ(st.CurrentPc, loop.address);
  EXPECT_EQ(Status(0).rfind("PC=$00D  Z=", 0), 0u) << Status(0);
  EXPECT_EQ(rows[static_cast<size_t>(loop.row)].Background[0], kColourPcRow);
  const CogRow& planted = p.cogViewer().Rows[13];
  EXPECT_EQ(planted.Value, "$5CFC1200    1560023552");
  EXPECT_EQ(planted.ValueBackground, kColourLightRed);
  EXPECT_EQ(p.hubViewer().Rows[18], "0048: L " + Hex(st.CleanImage[12], 8) + "  W " +
                                        Hex(st.CleanImage[12] & 0xFFFF, 4) + " " +
                                        Hex(st.CleanImage[12] >> 16, 4));
  EXPECT_EQ(P16(pins), QColor(224, 224, 255));  // an output now, still low
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString(OWLET_ARTIFACTS "/road_") +
                                                       (GetParam() ? "kernel_" : "") + "desktop_break.png");
  Shot(main_, "main_break");

  // F8 on the toggle (a plain instruction under a planted breakpoint), F7
  // over the call, F8 on the add, F8 on the jump back (a branch).
  struct StepCase {
    const char* key;
    int32_t to;
  };
  for (const StepCase& step : {StepCase{"F8", call.address}, StepCase{"F7", add.address},
                               StepCase{"F8", jump.address}, StepCase{"F8", loop.address}}) {
    const int32_t from = st.CurrentPc;
    ASSERT_TRUE(BreaksAt(step.key, step.to)) << step.key << " at " << from << ": " << Status(1);
    EXPECT_EQ(st.CurrentPc, step.to) << step.key << " at " << from;
    EXPECT_EQ(rows[static_cast<size_t>(st.LineMap[st.CurrentPc])].Background[0], kColourPcRow);
    EXPECT_FALSE(rows[static_cast<size_t>(st.LineMap[from])].Background[0].has_value());
  }
  EXPECT_EQ(st.CogImage[23], 1u) << "the add ran once, the call's subroutine left it alone";
  EXPECT_EQ(st.CogImage[13], BREAK_INSTRUCTION) << "the breakpoint stays planted";

  // Shift+F9 makes the add a watchpoint; F5 passes it and runs on to the
  // breakpoint at the toggle.
  ASSERT_TRUE(SelectRow(add.row));
  ASSERT_TRUE(MainKey("shift+F9"));
  ASSERT_TRUE(Until([&] { return rows[static_cast<size_t>(add.row)].TextColour[0] == kColourWatchpoint; }));
  const auto shownAt = [&](const char* text) { return std::find(shown_.begin(), shown_.end(), text); };
  ASSERT_TRUE(Breaks("F5", [&] { return shownAt("Watch..") != shown_.end(); }))
      << ::testing::PrintToString(shown_);
  const auto watch = shownAt("Watch..");
  const auto after = std::find(watch, shown_.end(), "Run..");
  ASSERT_NE(after, shown_.end()) << ::testing::PrintToString(shown_);
  EXPECT_EQ(shown_.back(), "Break");
  EXPECT_EQ(st.CurrentPc, loop.address);
  EXPECT_EQ(st.CogImage[23], 2u) << "the watched add ran on";

  ASSERT_TRUE(MainKey("F6"));
  ASSERT_TRUE(Until([&] { return Status(1) == "Stopped"; })) << Status(1);
  EXPECT_EQ(st.CurrentPc, 12);
  EXPECT_EQ(rows[static_cast<size_t>(start.row)].Background[0], kColourPcRow);

  // COG RAM viewer: the count's row, "=$..." in the value field, Update.
  ASSERT_TRUE(Xdo({Click(CellCentre(cog->List(), count.address, 1))}));
  ASSERT_TRUE(Until([&] { return p.cogViewer().SelectedRow == count.address; }));
  EXPECT_EQ(cog->ValueField()->text().toStdString(), PadLeft(BinText(st.CogImage[23]), 32));
  ASSERT_TRUE(Xdo({Click(Centre(cog->ValueField())), "type '$1234ABCD'"}));
  ASSERT_TRUE(Until([&] { return cog->ValueField()->text() == "=$1234ABCD"; }))
      << cog->ValueField()->text().toStdString();
  ASSERT_TRUE(Xdo({Click(Centre(cog->UpdateButton()))}));
  ASSERT_TRUE(Until([&] { return st.CogImage[23] == 0x1234ABCDu; })) << std::hex << st.CogImage[23];
  const CogRow& written = p.cogViewer().Rows[23];
  EXPECT_EQ(written.Value, "$1234ABCD    305441741");
  EXPECT_EQ(written.ValueBackground, kColourChanged);
  EXPECT_EQ(cog->List()->model()->index(23, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(195, 250, 195));
  EXPECT_EQ(cog->ValueField()->text().toStdString(), PadLeft(BinText(0x1234ABCDu), 32));
  Shot(cog, "cog_viewer");

  // Main RAM viewer: a page on and back, then "save" in the address field.
  QLineEdit* address = hub->AddressField();
  EXPECT_EQ(address->text(), "PAR");
  ASSERT_TRUE(Xdo({Click(Centre(hub->NextButton()))}));
  ASSERT_TRUE(Until([&] { return address->text() == "200"; })) << address->text().toStdString();
  EXPECT_EQ(st.HubAddress, 0x200);
  EXPECT_EQ(p.hubViewer().Rows[0].substr(0, 6), "0200: ");
  ASSERT_TRUE(Xdo({Click(Centre(hub->PreviousButton()))}));
  ASSERT_TRUE(Until([&] { return address->text() == "PAR"; })) << address->text().toStdString();
  EXPECT_EQ(st.HubAddress, 0);
  EXPECT_EQ(p.hubViewer().Rows[18].substr(0, 16), "0048: L " + Hex(st.CogImage[12], 8));
  std::filesystem::remove("longdata.txt");
  ASSERT_TRUE(Xdo({Click(Centre(address)) + " " + Key("ctrl+a"), "type save"}));
  ASSERT_TRUE(Until([&] { return address->text() == "done"; })) << address->text().toStdString();
  const std::vector<std::string> saved = FileLines(sim.Folder() / "longdata.txt");
  ASSERT_EQ(saved.size(), 64u);
  // Bytes $48 to $4F: the first two longs of the code.
  EXPECT_EQ(saved[9], "    long  $" + HexLong(st.CogImage[12]) + ",$" + HexLong(st.CogImage[13]) + "\r");
  Shot(hub, "hub_viewer");

  // The pins while the code runs: without breakpoints only the pin reports
  // draw them, and P16 goes high and low (an input as of the last cog dump).
  ASSERT_TRUE(MainKey("alt+d") && Xdo({"sleep 0.3 " + Key("c")}));
  ASSERT_TRUE(Until([&] { return !rows[static_cast<size_t>(loop.row)].Checked; }));
  ASSERT_TRUE(MainKey("F5"));
  std::set<QRgb> seen;
  Until([&] {
    seen.insert(P16(pins).rgb());
    return seen.size() >= 2 && seen.count(QColor(255, 0, 0).rgb()) && seen.count(QColor(255, 224, 224).rgb());
  }, 5000);
  EXPECT_TRUE(seen.count(QColor(255, 0, 0).rgb())) << "P16 never drawn high";
  EXPECT_TRUE(seen.count(QColor(255, 224, 224).rgb())) << "P16 never drawn low";
  EXPECT_EQ(Status(1), "Run..");
  Shot(pins, "pin_viewer");
  Shot(main_, "main_running");

  ASSERT_TRUE(MainKey("F6"));
  ASSERT_TRUE(Until([&] { return Status(1) == "Stopped"; }));
  ASSERT_TRUE(MainKey("alt+F4"));
  EXPECT_TRUE(Until([&] { return st.QuitFlag; }, 3000));
  owlet_->Shutdown();
  EXPECT_FALSE(st.PortOpen());
}

INSTANTIATE_TEST_SUITE_P(Kernels, RoadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& kernel) { return kernel.param ? "Kernel" : "StandIn"; });

}  // namespace
}  // namespace owlet
