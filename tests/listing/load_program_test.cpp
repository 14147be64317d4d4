#include "core/load_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/execution.h"
#include "core/kernel_link.h"
#include "listing/code_check.h"
#include "listing/listing_ops.h"
#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::RecordingComponents;
using testing::TestProgram;

struct Loader {
  TestProgram p;
  Listing listing;
  RecordingComponents components;
  Context cx{p.st(), p.ui, p.clock, p.ports, p.menu, components};

  Loader() {
    components.WireListing(cx, listing);
    p.st().SourcePath = std::string(OWLET_FIXTURES) + "/listing/example1.spin";
    // Execution state that loading must leave alone.
    p.st().RunState = kRunning;
    p.st().StepOverFlag = true;
    p.st().SingleStepFlag = true;
    p.st().TempBreakSlots = {20, 30};
    p.st().CurrentPc = 33;
  }

  // CurrentPc is left out because a load with the port open moves it to 12; the tests check it
  // themselves.
  void ExpectExecutionStateKept() {
    EXPECT_EQ(p.st().RunState, kRunning);
    EXPECT_TRUE(p.st().StepOverFlag);
    EXPECT_TRUE(p.st().SingleStepFlag);
    EXPECT_EQ(p.st().TempBreakSlots, (std::array<int32_t, 2>{20, 30}));
  }
};

std::vector<uint8_t> CogDumpBytes() {
  std::vector<uint8_t> bytes;
  for (uint32_t a = 0; a < kCogLongs; ++a) {
    // The value carries its address, so a dump that is shifted or cut shows at once. Bytes go
    // lowest first: long 12 is sent as 0C 00 DE C0.
    const uint32_t v = 0xC0DE0000u + a;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

TEST(LoadProgram, WithThePortClosedOnlyScans) {
  Loader l;
  l.p.ui.SetStatusText(0, "@$1234 in MainRAM");
  LoadProgram(l.cx);
  EXPECT_TRUE(l.p.line.sent.empty());
  EXPECT_EQ(l.components.calls, (std::vector<std::string>{"ScanSource " + l.p.st().SourcePath,
                                                     "SetFirstColumnBackgrounds AEAFFF", "CheckCodes"}));
  ASSERT_EQ(l.listing.Rows.size(), 15u);
  for (const ListingRow& row : l.listing.Rows) EXPECT_EQ(row.Background[0], kColourLightRed);
  EXPECT_EQ(l.p.st().CurrentPc, 33);
  EXPECT_EQ(l.p.ui.status[0], "@$1234 in MainRAM");
  EXPECT_EQ(l.p.ui.status[1], "COM not activ - no data received");
  l.ExpectExecutionStateKept();
}

TEST(LoadProgram, WithTheKernelAnsweringReadsTheCogAndHighlightsAddress12) {
  Loader l;
  OpenPort(l.cx);
  l.p.st().CleanImage.fill(0x77);
  l.p.line.onWrite = [&](const std::vector<uint8_t>& w) {
    if (w.size() != 4) return;
    if (w[1] == ('d' | 0x80)) l.p.line.Feed(CogDumpBytes(), 1000);
    if (w[1] == ('i' | 0x80)) l.p.line.Feed({0x10, 0x02, 0x00, 0x00}, 1000);
  };
  LoadProgram(l.cx);
  EXPECT_EQ(l.p.line.Packets(), (std::vector<std::string>{"raw 01", "d 000", "i 000"}));
  EXPECT_EQ(l.p.st().CogImage[12], 0xC0DE000Cu);
  EXPECT_EQ(l.p.st().CleanImage, l.p.st().CogImage);
  EXPECT_EQ(l.listing.Rows[4].AddrText, "00C C0DE000C");
  EXPECT_EQ(l.listing.Rows[4].Background[0], kColourPcRow);
  EXPECT_EQ(l.listing.Rows[3].Background[0], std::nullopt);
  EXPECT_EQ(l.p.st().CurrentPc, 12);
  EXPECT_EQ(l.p.ui.status[0], "@$210 in MainRAM");
  // The dump is not the example's code: its three instructions, its words
  // and its bytes differ; the kernel's longs are not compared.
  EXPECT_EQ(l.p.ui.status[1], DifferingText(5));
  for (size_t r : {4u, 6u, 7u, 10u, 11u}) EXPECT_EQ(l.listing.Rows[r].TextColour[1], kColourDiffers) << r;
  for (size_t r : {2u, 3u, 12u}) EXPECT_EQ(l.listing.Rows[r].TextColour[1], std::nullopt) << r;
  EXPECT_TRUE(l.p.ui.messageBoxes.empty());
  l.ExpectExecutionStateKept();
}

TEST(LoadProgram, WithASilentKernelReportsItAndStillScansAndAsks) {
  Loader l;
  OpenPort(l.cx);
  LoadProgram(l.cx);
  EXPECT_EQ(l.p.line.Packets(), (std::vector<std::string>{"raw 01", "d 000", "i 000"}));
  ASSERT_EQ(l.p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(l.p.ui.messageBoxes[0].first, "Error");
  // The COG RAM viewer hides the longs it showed: they are no answer of this chip.
  EXPECT_EQ(l.components.calls, (std::vector<std::string>{"RefreshCogViewer", "ScanSource " + l.p.st().SourcePath,
                                                     "SetFirstColumnBackgrounds AEAFFF",
                                                     "HighlightPcRow 12", "CheckCodes"}));
  EXPECT_EQ(l.listing.Rows[4].Background[0], kColourPcRow);
  EXPECT_EQ(l.listing.Rows[3].Background[0], kColourLightRed);
  EXPECT_EQ(l.p.st().CurrentPc, 12);
  l.ExpectExecutionStateKept();
}

// Loading while the code runs: the raw 0x01 stops it, but the pin report
// the kernel was sending goes on arriving. It must not become the head of
// the dump.
TEST(LoadProgram, WhileTheCodeRunsAReportOnItsWayStaysOutOfTheDump) {
  Loader l;
  OpenPort(l.cx);
  const std::vector<uint8_t> pinReport = {0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0xF0};
  // Two bytes of the report have arrived before the load begins; the other six follow only after
  // the stop byte.
  l.p.line.Feed({pinReport.begin(), pinReport.begin() + 2});
  int64_t stoppedAt = 0;
  int64_t dumpAskedAt = 0;
  l.p.line.onWrite = [&](const std::vector<uint8_t>& w) {
    if (w.size() == 1 && w[0] == 0x01) {
      stoppedAt = l.p.clock.NowUs();
      l.p.line.FeedPaced({pinReport.begin() + 2, pinReport.end()}, 87);  // 11 bits at 115200 baud
    }
    if (w.size() == 4 && w[1] == ('d' | 0x80)) {
      dumpAskedAt = l.p.clock.NowUs();
      l.p.line.Feed(CogDumpBytes(), 1000);
    }
  };
  LoadProgram(l.cx);
  // The six late bytes take about 522 microseconds, so a pause of 20000 between the stop and the
  // dump request lets them all arrive and be left out.
  EXPECT_EQ(dumpAskedAt - stoppedAt, 20000);
  // A single stray byte at the head would shift every long, so the first mismatch ends the test.
  for (uint32_t a = 0; a < kCogLongs; ++a) ASSERT_EQ(l.p.st().CogImage[a], 0xC0DE0000u + a) << a;
}

// A port where nothing answers now, after a chip did: the codes that chip
// gave are never shown beside the new source, not even after a Stop that
// finds the chip still silent; the first dump that comes shows the codes.
TEST(LoadProgram, AChipThatDoesNotAnswerLeavesNoCodesOfTheChipBefore) {
  Loader l;
  OpenPort(l.cx);
  bool answering = true;
  l.p.line.onWrite = [&](const std::vector<uint8_t>& w) {
    if (answering && w.size() == 4 && w[1] == ('d' | 0x80)) l.p.line.Feed(CogDumpBytes(), 1000);
  };
  LoadProgram(l.cx);
  ASSERT_EQ(l.listing.Rows[4].AddrText, "00C C0DE000C");

  answering = false;
  LoadProgram(l.cx);
  EXPECT_TRUE(l.p.st().CogImageStale);
  for (const ListingRow& row : l.listing.Rows) {
    EXPECT_TRUE(row.AddrText.empty() || row.AddrText.size() == 3) << row.AddrText;
    EXPECT_EQ(row.TextColour[1], std::nullopt) << "nothing compared: " << row.LineText;
  }
  EXPECT_EQ(l.listing.Rows[4].AddrText, "00C");
  EXPECT_EQ(l.listing.Rows[3].Background[0], kColourLightRed);
  EXPECT_EQ(l.p.ui.status[1].rfind("propeller does not respond on COM6: ", 0), 0u) << l.p.ui.status[1];

  Stop(l.cx);
  EXPECT_EQ(l.listing.Rows[4].AddrText, "00C");

  answering = true;
  Stop(l.cx);
  EXPECT_FALSE(l.p.st().CogImageStale);
  EXPECT_EQ(l.listing.Rows[4].AddrText, "00C C0DE000C");
}

// Run to Cursor's breakpoint belongs to the program the chip ran before the
// load, which may have brought another one: the next Run plants only the
// checked rows' breakpoints.
TEST(LoadProgram, LeavesNoBreakpointOfARunToCursorToPlant) {
  Loader l;
  OpenPort(l.cx);
  l.p.line.onWrite = [&](const std::vector<uint8_t>& w) {
    if (w.size() == 4 && w[1] == ('d' | 0x80)) l.p.line.Feed(CogDumpBytes(), 1000);
  };
  l.p.st().CursorBreak = 14;  // the JMP, not reached before the load
  LoadProgram(l.cx);
  const size_t loaded = l.p.line.Packets().size();
  owlet::Run(l.cx);
  const std::vector<std::string> packets = l.p.line.Packets();
  EXPECT_EQ(std::vector<std::string>(packets.begin() + static_cast<std::ptrdiff_t>(loaded), packets.end()),
            (std::vector<std::string>{"b 00D", "r 00C"}));
}

TEST(LoadProgram, WithoutASourceReportsTheMissingFile) {
  Loader l;
  l.p.st().SourcePath.clear();
  LoadProgram(l.cx);
  EXPECT_EQ(l.p.ui.status[1], "File not found: ");
  EXPECT_TRUE(l.listing.Rows.empty());
}

}  // namespace
}  // namespace owlet
