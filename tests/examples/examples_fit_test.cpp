// The examples as the main window shows them at its built size, in the
// listing's font (Qt offscreen): every line of the program after the
// kernel's twelve longs stands whole in the Source column, its guiding
// comment included, with no sideways scroll.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <filesystem>
#include <string>
#include <vector>

#include "core/load_program.h"
#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "tests/support/hosted_program.h"
#include "tests/support/qt_app.h"

namespace owlet {
namespace {

using testing::HostedProgram;

std::vector<std::filesystem::path> Examples() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(OWLET_EXAMPLES)) {
    if (entry.path().extension() == ".spin") found.push_back(entry.path());
  }
  return found;
}

TEST(ExamplesFit, EveryLineOfTheProgramStandsWholeInTheSourceColumnAtTheBuiltSize) {
  testing::TestApp();
  PosixClock clock;
  PosixSerialPortOpener ports;
  HostedProgram owlet(clock, ports);
  QTableView* view = owlet.host().ListingView();
  const std::vector<std::filesystem::path> examples = Examples();
  ASSERT_GE(examples.size(), 7u);
  for (const std::filesystem::path& example : examples) {
    SCOPED_TRACE(example.filename().string());
    owlet.host().RunAsEvent([&] {
      owlet.st().SourcePath = example.string();
      LoadProgram(owlet.program().cx());
    });
    testing::Settle();
    const Listing& listing = owlet.program().listing();
    const int kernelEnd = owlet.st().LineMap[kUserCodeStart - 1];
    ASSERT_GT(kernelEnd, 0) << "the kernel's longs";
    // What the column shows of a text: from its cell's left, less the cell's
    // margins, to the list's right edge.
    const int shown = view->viewport()->width() - view->columnViewportPosition(1) - 2 * 3;
    const QFontMetrics metrics(view->font());
    for (size_t r = static_cast<size_t>(kernelEnd) + 1; r < listing.Rows.size(); ++r) {
      std::string text = listing.Rows[r].LineText;
      text.erase(text.find_last_not_of(' ') + 1);
      EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(text.c_str())), shown)
          << "cut at the built width: " << text;
    }
  }
}

}  // namespace
}  // namespace owlet
