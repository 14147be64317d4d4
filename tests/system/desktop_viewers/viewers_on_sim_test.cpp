// The tool windows of the real program against the virtual Propeller in the
// same process: an Update in the COG RAM viewer writes into the cog, a break
// refreshes the open viewers, and the pin reports of a running program
// redraw the pin image. Every pause and every timer tick is on the virtual
// clock; Qt's events are handled between the steps.

#include <gtest/gtest.h>

#include <QBrush>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <set>
#include <sstream>

#include "core/kernel_link.h"
#include "core/load_program.h"
#include "core/virtual_clock.h"
#include "sim/standin/kernel_stand_in.h"
#include "sim/link/sim_serial_port.h"
#include "toolchain/pasm/pasm.h"
#include "tests/support/hosted_program.h"
#include "tests/support/qt_app.h"
#include "text/number_text.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "ui/qt/viewers/hub_viewer_widget.h"
#include "ui/qt/viewers/pin_window_widget.h"

namespace owlet {
namespace {

using testing::HostedProgram;
using testing::InScratchFolder;
using testing::Settle;

// Runs the blink.spin example in a simulated chip and compares three views of it: the chip's own
// cog RAM, the program's copy in DebugState and the cells the viewers show. SetUp() assembles the
// source, loads it into engine_, then opens the port and loads the program through it. After that
// the tests move time with Tick(), and RunToBreak() repeats it until the run state is idle. The
// engine and the clock are shared by the port and the tests, so a test can look into the chip
// without asking the program.
constexpr int kSimComNr = 6;
constexpr int kTickMs = 40;
// At 40 ms a tick this allows 4 seconds of virtual time before a missing break fails the test.
constexpr int kMaxBreakTicks = 100;
const QColor kChangedGreen(195, 250, 195);
const QColor kBreakRed(255, 175, 174);
const QPoint kP16Disc(166, 7);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kLightBlue = qRgb(224, 224, 255);

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// For a cell with no background this gives the default brush's black, so the tests for uncoloured
// cells ask isValid() instead.
QColor Background(const QModelIndex& index) { return index.data(Qt::BackgroundRole).value<QBrush>().color(); }

class ViewersOnSim : public ::testing::Test {
protected:
  void SetUp() override {
    // The ticks are the test's, on the virtual clock.
    owlet_.host().StopTimer();
    const std::string path = std::string(OWLET_EXAMPLES) + "/blink.spin";
    const pasm::Program code = pasm::Assemble(ReadFile(path));
    ASSERT_TRUE(code.ok()) << pasm::FormatErrors(code, "blink.spin");
    // The chip must hold the code before the program connects to it below.
    engine_.Load(code.image, code.firstOrgOffset, code.clockHz);
    st().SourcePath = path;
    Context& cx = owlet_.program().cx();
    owlet_.host().RunAsEvent([&cx] {
      OpenPort(cx);
      LoadProgram(cx);
    });
    Settle();
    ASSERT_TRUE(st().PortOpen());
    // Twelve kernel longs fill addresses 0 to 11, so the example's first instruction is at 12. A
    // failed ASSERT in SetUp() keeps the test body from running.
    ASSERT_EQ(st().CurrentPc, 12);
  }

  DebugState& st() { return owlet_.st(); }
  // Reads the simulated cog directly, past the program's CogImage, so a test can tell a real write
  // from a changed copy.
  uint32_t Chip(int address) { return engine_.CogRef().Ram()[static_cast<size_t>(address)]; }

  void Tick() {
    // Time moves before the tick is posted, so its handler finds the clock 40 ms further on.
    clock_.SleepMs(kTickMs);
    owlet_.host().Post(Event::Of(EventKind::TimerTick, WindowId::Main));
    Settle();
  }

  void RunToBreak() {
    owlet_.Choose(MenuId::Run);
    // The tick limit keeps a run without a break from looping forever.
    for (int i = 0; i < kMaxBreakTicks && st().RunState != kIdle; ++i) Tick();
    ASSERT_EQ(st().RunState, kIdle) << "no break";
    // Idle alone could have another cause; the status text shows that it was a break.
    ASSERT_EQ(owlet_.host().StatusField(1)->text().toStdString(), "Break");
  }

  // The cog address whose source line contains text.
  int AddressOf(const std::string& text) {
    const Listing& listing = owlet_.program().listing();
    for (int a = 0; a < kCogLongs; ++a) {
      // Rows count from 1 here: 0 or less marks an address without a source line. The lowest
      // matching address wins.
      const int row = st().LineMap[static_cast<size_t>(a)];
      if (row > 0 && listing.Rows[static_cast<size_t>(row)].LineText.find(text) != std::string::npos) return a;
    }
    // Marks the test as failed but does not stop it; the caller goes on with address 0.
    ADD_FAILURE() << "no line " << text;
    return 0;
  }

  // Looked up on each call and null while no such window is open, so tests assert it before use.
  CogViewerWidget* Cog() { return dynamic_cast<CogViewerWidget*>(owlet_.Window(WindowId::CogViewer)); }
  HubViewerWidget* Hub() { return dynamic_cast<HubViewerWidget*>(owlet_.Window(WindowId::HubViewer)); }
  PinWindowWidget* Pins() { return dynamic_cast<PinWindowWidget*>(owlet_.Window(WindowId::PinWindow)); }

  QApplication& app_ = testing::TestApp();  // before any widget
  InScratchFolder folder_;
  VirtualClock clock_;
  sim::KernelStandIn engine_;
  // Declared after the engine and the clock it is built from, and before the program that is given
  // it.
  sim::SimSerialPortOpener ports_{engine_, clock_, kSimComNr};
  HostedProgram owlet_{clock_, ports_};
};

TEST_F(ViewersOnSim, UpdateWritesTheTypedLongIntoTheCogAndMarksItsValueCellGreen) {
  constexpr int kAddress = 0x100;
  ASSERT_EQ(Chip(kAddress), 0u);
  owlet_.Choose(MenuId::ShowCogViewer);
  CogViewerWidget* cog = Cog();
  ASSERT_NE(cog, nullptr);
  ASSERT_TRUE(owlet_.MakeActive(WindowId::CogViewer));

  QTableView* list = cog->List();
  const QModelIndex value = list->model()->index(kAddress, 1);
  // The row for 0x100 is far down the list. It must be scrolled into view, or the click would miss
  // the visible area.
  list->scrollTo(value);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(value).center());
  Settle();
  EXPECT_EQ(cog->ValueField()->text(), QString(32, '0'));
  QTest::mouseClick(cog->ValueField(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(cog->ValueField()->text(), "=") << "the focus replaces the binary digits";
  // The field already holds "=". Selecting it keeps the typed text from becoming "==$1234".
  cog->ValueField()->selectAll();
  QTest::keyClicks(cog->ValueField(), "=$1234");
  QTest::mouseClick(cog->UpdateButton(), Qt::LeftButton);
  Settle();

  // Follows the long along its way: the chip, the program's copy, the viewer's row and then the
  // cell on screen.
  EXPECT_EQ(Chip(kAddress), 0x1234u);
  EXPECT_EQ(st().CogImage[kAddress], 0x1234u);
  EXPECT_EQ(owlet_.program().cogViewer().Rows[kAddress].ValueBackground, kColourChanged);
  EXPECT_EQ(value.data().toString().toStdString(), "$00001234    4660");
  EXPECT_EQ(Background(value), kChangedGreen);
  EXPECT_FALSE(list->model()->index(kAddress, 0).data(Qt::BackgroundRole).isValid()) << "only the Value cell";
  EXPECT_FALSE(list->model()->index(kAddress + 1, 1).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(cog->ValueField()->text().toStdString(), "00000000000000000001001000110100");
}

TEST_F(ViewersOnSim, ABreakRefreshesTheOpenCogAndHubViewers) {
  owlet_.Choose(MenuId::ShowHubViewer);
  owlet_.Choose(MenuId::ShowCogViewer);
  ASSERT_NE(Hub(), nullptr);
  ASSERT_NE(Cog(), nullptr);
  // The row of the first instruction after the kernel's twelve longs.
  const uint32_t kCodeHubAddress = sim::kImageHubAddress + 4 * sim::kKernelLongs;
  // One row shows one long, so address $48 (72) is row 18.
  const int kImageRow = static_cast<int>(kCodeHubAddress / 4);
  QAbstractItemModel* hubRows = Hub()->List()->model();
  EXPECT_EQ(hubRows->index(kImageRow, 0).data().toString().toStdString(), "0048: L 00000000  W 0000 0000")
      << "opening reads nothing";
  const int xorAddress = AddressOf("xor     outa");
  QAbstractItemModel* cogRows = Cog()->List()->model();
  // Uncoloured before the run, so the green seen later must come from the break.
  ASSERT_FALSE(cogRows->index(kDiraRegister, 1).data(Qt::BackgroundRole).isValid());

  RunToBreak();
  EXPECT_EQ(st().CurrentPc, xorAddress);

  // DIRA was set by the code; the breakpoint's long stands in the cog.
  const QModelIndex dira = cogRows->index(kDiraRegister, 1);
  // $00010000 is bit 16 alone, the output bit of P16.
  EXPECT_EQ(dira.data().toString().toStdString(), "$00010000    65536");
  EXPECT_EQ(Background(dira), kChangedGreen);
  ASSERT_EQ(Chip(xorAddress), BREAK_INSTRUCTION);
  const QModelIndex planted = cogRows->index(xorAddress, 1);
  EXPECT_EQ(planted.data().toString().toStdString(), "$5CFC1200    1560023552");
  EXPECT_EQ(Background(planted), kBreakRed);

  // The hub page at PAR (0 here) was read again: the example's code at $48.
  const uint32_t hubLong = engine_.HubRef().ReadLong(kCodeHubAddress);
  // A zero long would look just like the row before the break, and the comparison below would
  // prove nothing.
  ASSERT_NE(hubLong, 0u);
  EXPECT_EQ(hubRows->rowCount(), 128);
  // The low word is printed first: a long 12345678 would read "W 5678 1234".
  EXPECT_EQ(hubRows->index(kImageRow, 0).data().toString().toStdString(),
            "0048: L " + Hex(hubLong, 8) + "  W " + Hex(hubLong & 0xFFFF, 4) + " " + Hex(hubLong >> 16, 4));
}

TEST_F(ViewersOnSim, PinReportsOfTheRunningBlinkRedrawTheLedsDisc) {
  owlet_.Choose(MenuId::ShowPinViewer);
  ASSERT_NE(Pins(), nullptr);
  RunToBreak();  // the cog dump of the break holds DIRA: P16 is an output
  const QImage atBreak = Pins()->ImageControl()->pixmap().toImage();
  ASSERT_EQ(atBreak.size(), QSize(244, 156));
  const std::set<QRgb> ledColours = {kBlue, kLightBlue};
  // Where the LED stands at the break is left open, so either colour will do.
  EXPECT_TRUE(ledColours.count(atBreak.pixel(kP16Disc)));

  // Without this the next run would stop at the breakpoint again instead of blinking on.
  owlet_.Choose(MenuId::ClearAllBreakpoints);
  owlet_.Choose(MenuId::Run);
  std::set<QRgb> seen;
  for (int i = 0; i < 40; ++i) {  // 1.6 s; the LED toggles every quarter second
    Tick();
    seen.insert(Pins()->ImageControl()->pixmap().toImage().pixel(kP16Disc));
  }
  EXPECT_EQ(st().RunState, kRunning);
  // Equal sets mean that both colours appeared and that no third one did.
  EXPECT_EQ(seen, ledColours);
  owlet_.Choose(MenuId::Stop);
  EXPECT_EQ(owlet_.host().StatusField(1)->text().toStdString(), "Stopped");
}

}  // namespace
}  // namespace owlet
