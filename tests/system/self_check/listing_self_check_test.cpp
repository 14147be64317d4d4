// The listing's self-check in the real program (Qt offscreen) against a real
// owlet-sim on a pseudo-terminal: an example changed on disk but not loaded
// into the chip again, one the assembler refuses, and a port where nothing
// answers after another chip did.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "ide/open_source_file.h"
#include "tests/support/hosted_program.h"
#include "tests/support/pty_chip.h"
#include "tests/support/desktop_session.h"
#include "tests/support/qt_app.h"
#include "text/number_text.h"
#include "toolchain/pasm/pasm.h"
#include "p8x32a/byte_order.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {
namespace {

using testing::HostedProgram;
using testing::SimSession;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line (from 1) of the first occurrence of part.
int LineOf(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The boxes that come up, each closed with OK once read.
class BoxReader {
public:
  BoxReader() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
        box->accept();
      }
    });
    timer_.start(20);
  }
  std::vector<std::string> texts;

private:
  QTimer timer_;
};

class ListingSelfCheck : public ::testing::Test {
protected:
  void SetUp() override { testing::TestApp(); }

  // Opens the file as File > Open SourceFile does.
  void Open(HostedProgram& owlet, const std::string& path) {
    owlet.host().RunAsEvent([&] { LoadSourceFile(owlet.program().cx(), path); });
    testing::Settle();
  }
  std::string Status(HostedProgram& owlet, int field) {
    return owlet.host().StatusField(field)->text().toStdString();
  }
  // Column 1 of the listing as the view shows it: the rows whose source
  // text has the colour of a row the chip does not hold.
  std::vector<std::string> Marked(HostedProgram& owlet) {
    std::vector<std::string> marked;
    QAbstractItemModel* rows = owlet.host().ListingView()->model();
    for (int r = 0; r < rows->rowCount(); ++r) {
      const QModelIndex source = rows->index(r, 1);
      if (source.data(Qt::ForegroundRole).value<QBrush>().color() != QColorOfPacked(kColourDiffers)) continue;
      const std::string text = source.data().toString().toStdString();
      marked.push_back(text.substr(0, text.find(' ')));
    }
    return marked;
  }

  PosixClock clock_;
  PosixSerialPortOpener ports_;
};

TEST_F(ListingSelfCheck, AnExampleChangedOnDiskButNotReloadedShowsTheRowsThatDiffer) {
  SimSession sim("blink.spin");
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";
  const std::string path = (sim.Folder() / "blink.spin").string();
  std::string source = ReadFile(path);
  Replace(source, "xor     outa, ledmask", "or      outa, ledmask");
  Replace(source, "mov     time, cnt", "mov     time, #0 ");
  std::ofstream(path, std::ios::binary) << source;

  HostedProgram owlet(clock_, ports_);
  Open(owlet, path);
  EXPECT_EQ(Status(owlet, 0), "@$18 in MainRAM");
  EXPECT_EQ(Status(owlet, 1),
            "the chip runs other code than this source: 2 rows differ; Upload code (F11) or open the source it runs");
  EXPECT_EQ(Marked(owlet), (std::vector<std::string>{"loop", ""}));
  // The codes beside them are still the chip's: the example as it was.
  const pasm::Program chip = pasm::Assemble(ReadFile(std::string(OWLET_EXAMPLES) + "/blink.spin"));
  const int32_t loop = 13;
  const uint32_t xorCode = p8x32a::LittleEndianLong(chip.image.data() + chip.firstOrgOffset + 4 * loop);
  EXPECT_EQ(owlet.program().listing().Rows[static_cast<size_t>(owlet.st().LineMap[loop])].AddrText,
            "00D " + Hex(xorCode, 8));
}

TEST_F(ListingSelfCheck, ASourceTheAssemblerRefusesIsListedAndItsFirstMessageNamesTheLine) {
  SimSession sim("blink.spin");
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";
  const std::string path = (sim.Folder() / "blink.spin").string();
  std::string source = ReadFile(path);
  const int org = LineOf(source, "org     0");
  const int add = LineOf(source, "add     time, delay");
  const int jmp = LineOf(source, "jmp     #loop");
  Replace(source, "add     time, delay", "add     time, #600 ");
  Replace(source, "jmp     #loop", "jmp     #lop ");
  std::ofstream(path, std::ios::binary) << source;

  HostedProgram owlet(clock_, ports_);
  BoxReader boxes;
  Open(owlet, path);
  const std::string first = Status(owlet, 1);
  EXPECT_EQ(first.rfind("blink.spin:" + std::to_string(add) + ": ", 0), 0u) << first;
  EXPECT_NE(first.find("0..511"), std::string::npos) << first;
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("The assembler refuses blink.spin:\n" + first + "\nblink.spin:" +
                                     std::to_string(jmp) + ": ",
                                 0),
            0u)
      << boxes.texts[0];
  // The listing shows the source all the same, with the chip's codes.
  const QAbstractItemModel* rows = owlet.host().ListingView()->model();
  ASSERT_EQ(rows->rowCount(), LineOf(source, "time          res") - org + 1);
  EXPECT_EQ(rows->index(add - org, 1).data().toString().toStdString().rfind("              add     time, #600", 0), 0u);
  EXPECT_EQ(rows->index(add - org, 0).data().toString().size(), 12);
  EXPECT_TRUE(Marked(owlet).empty());
}

// After a chip that answered, a port where nothing does: the codes that chip
// gave never stand beside the new source.
TEST_F(ListingSelfCheck, ASilentPortShowsNoCodesOfTheChipBefore) {
  SimSession sim("blink.spin");
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";
  testing::PtyChip silent;
  ASSERT_FALSE(silent.device.empty());
  std::filesystem::create_symlink(silent.device, "COM7");
  std::filesystem::copy_file(std::string(OWLET_EXAMPLES) + "/table.spin", "table.spin");

  HostedProgram owlet(clock_, ports_);
  Open(owlet, (sim.Folder() / "blink.spin").string());
  ASSERT_EQ(Status(owlet, 0), "@$18 in MainRAM");
  owlet.Choose(MenuId::ShowCogViewer);
  auto* cog = dynamic_cast<CogViewerWidget*>(owlet.Window(WindowId::CogViewer));
  ASSERT_NE(cog, nullptr);
  const QAbstractItemModel* longs = cog->List()->model();
  const int start = kUserCodeStart;
  ASSERT_EQ(longs->index(start, 1).data().toString().left(1), "$") << "blink's code at 00C";
  owlet.host().RunAsEvent([&] {
    owlet.st().ComNr = 7;
    owlet.program().cx().ui.SetStatusText(1, "");
  });
  owlet.Choose(MenuId::ComOpenClose);  // closed
  BoxReader boxes;
  Open(owlet, (sim.Folder() / "table.spin").string());
  EXPECT_EQ(owlet.st().PortComNr, 7);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "no data - assembly code with Debug Kernel\nloaded in Propeller chip?");
  EXPECT_EQ(Status(owlet, 1).rfind("propeller does not respond on COM7: ", 0), 0u) << Status(owlet, 1);

  const QAbstractItemModel* rows = owlet.host().ListingView()->model();
  ASSERT_GT(rows->rowCount(), 20);
  int addressRows = 0;
  for (int r = 0; r < rows->rowCount(); ++r) {
    const QModelIndex codes = rows->index(r, 0);
    const std::string shown = codes.data().toString().toStdString();
    EXPECT_TRUE(shown.empty() || shown.size() == 3) << "row " << r << ": " << shown;
    // Shaded: not the chip's codes; the program counter's row is lit.
    const uint32_t shade = r == owlet.st().LineMap[kUserCodeStart] ? kColourPcRow : kColourLightRed;
    EXPECT_EQ(codes.data(Qt::BackgroundRole).value<QBrush>().color(), QColorOfPacked(shade)) << r;
    addressRows += shown.size() == 3 ? 1 : 0;
  }
  EXPECT_GT(addressRows, 20);
  EXPECT_TRUE(Marked(owlet).empty());
  // Nor does the COG RAM viewer show them.
  for (int a = 0; a < longs->rowCount(); ++a) EXPECT_EQ(longs->index(a, 1).data().toString(), "") << a;
}

}  // namespace
}  // namespace owlet
