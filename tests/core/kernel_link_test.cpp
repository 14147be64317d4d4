/*
 * Tests the serial link to the debug kernel: the packets that go out, the dump and info answers
 * that come back, and the opening, closing and choosing of the port. A test builds a TestProgram,
 * whose fake line, clock, dialogs, menu and port opener stand in for the real ones, and passes its
 * context to the functions under test. The fake line answers through onWrite, so that hook has to
 * be set before the request is made. Results are then read from the shared state, the message
 * boxes, the status fields and the milliseconds slept, which makes the timing exact and
 * repeatable.
 */
#include "core/kernel_link.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;

// Counts up from first and wraps after 255, so a byte's value tells its position modulo 256: with
// first = 1, index 510 holds 511 & 0xFF = 255. A shifted or misordered read therefore shows up as
// a wrong value.
std::vector<uint8_t> Bytes(int n, uint8_t first = 0) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), first);
  return v;
}

struct PacketCase {
  char letter;
  uint32_t value;
  std::vector<uint8_t> bytes;
};

TEST(SendCommand, WritesTheFourBytePacket) {
  // A packet is 0x05, the letter with its high bit set, then the value's low and high byte. For
  // 'r' (0x72) with 0x10C that gives 05 F2 0C 01.
  const PacketCase cases[] = {
      {'r', 0x10C, {0x05, 0xF2, 0x0C, 0x01}},
      {'w', 12, {0x05, 0xF7, 0x0C, 0x00}},
      {'m', 0x12345, {0x05, 0xED, 0x45, 0x23}},  // only the low 16 bits
      {'d', 0, {0x05, 0xE4, 0x00, 0x00}},
      {'b', 0x1FF, {0x05, 0xE2, 0xFF, 0x01}},
  };
  for (const auto& c : cases) {
    TestProgram p;
    OpenPort(p.cx);
    SendCommand(p.cx, c.letter, c.value);
    EXPECT_EQ(p.line.sent, c.bytes) << c.letter;
  }
}

TEST(SendCommand, SendsNothingWithThePortClosed) {
  TestProgram p;
  SendCommand(p.cx, 'r', 12);
  SendRawByte(p.cx, 0x01);
  EXPECT_TRUE(p.line.sent.empty());
}

// The image is 512 little-endian longs, 2048 bytes. An answer may lack up to the four bytes of the
// last long; those keep what the image held before, while anything shorter is refused and changes
// nothing.
TEST(CogDump, AcceptsFrom2044BytesAndKeepsTheLastLongsMissingBytes) {
  struct Case {
    int bytes;
    bool accepted;
  };
  for (const Case c : {Case{2048, true}, Case{2044, true}, Case{2046, true}, Case{2043, false}}) {
    TestProgram p;
    OpenPort(p.cx);
    // Known patterns, so that the checks below can tell old contents from received ones.
    p.st().CogImage.fill(0xAAAAAAAA);
    p.st().CogImage[511] = 0x11223344;
    p.line.onWrite = [&](const std::vector<uint8_t>& w) {
      // 0xE4 is 'd' with the high bit set, so only the dump request gets an answer.
      if (w.size() == 4 && w[1] == 0xE4) p.line.Feed(Bytes(c.bytes, 1), 1000);
    };
    CogDump(p.cx);
    EXPECT_EQ(p.line.Packets(), std::vector<std::string>{"d 000"});
    // A whole dump is taken as soon as it is there; a short one only when
    // the pause is over.
    EXPECT_EQ(p.clock.SleptMs(), c.bytes == 2048 ? 1 : 250) << c.bytes;
    if (c.accepted) {
      EXPECT_TRUE(p.ui.messageBoxes.empty()) << c.bytes;
      EXPECT_EQ(p.st().CogImage[0], 0x04030201u);
      // For 2046 bytes two are missing: the low half comes from the answer (2045 and 2046 cut to
      // 0xFD and 0xFE), the high half stays 0x1122, and the long must be 0x1122FEFD. For 2044
      // bytes the whole long stays 0x11223344.
      const int missing = 2048 - c.bytes;
      uint32_t expect = 0;
      for (int i = 0; i < 4; ++i) {
        const uint32_t byte = i < 4 - missing ? static_cast<uint8_t>(2045 + i) : (0x11223344u >> (8 * i)) & 0xFF;
        expect |= byte << (8 * i);
      }
      EXPECT_EQ(p.st().CogImage[511], expect) << c.bytes;
    } else {
      ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
      EXPECT_EQ(p.ui.messageBoxes[0].first, "Error");
      EXPECT_EQ(p.ui.messageBoxes[0].second,
                "no data - assembly code with Debug Kernel\nloaded in Propeller chip?");
      // It says which port was asked and what to do.
      EXPECT_EQ(p.ui.status[1].rfind("propeller does not respond on COM6: ", 0), 0u) << p.ui.status[1];
      EXPECT_NE(p.ui.status[1].find("(F11)"), std::string::npos) << p.ui.status[1];
      EXPECT_EQ(p.st().CogImage[0], 0xAAAAAAAAu);
      EXPECT_EQ(p.st().CogImage[511], 0x11223344u);
    }
  }
}

// The answers as a line at 115200 baud brings them, one byte every 95.5 us:
// each request takes its answer as soon as the last byte is in, and waits
// its whole pause only for an answer that stays short.
TEST(Requests, TakeTheAnswerOnceItIsCompleteWithThePauseAsTheLimit) {
  struct Case {
    const char* name;
    char letter;
    int bytes;       // the answer's length
    int64_t usPerByte;
    int sleptMs;     // until the answer was taken, or the pause was over
    bool accepted;
  };
  // The sleeps follow from length times pace, rounded up to whole milliseconds: 2048 * 95 us is
  // 194.56 ms, so 195, and 512 * 95 us is 48.64 ms, so 49. At 125 us a full dump would need 256
  // ms, more than the 250 ms pause, and too few bytes are in when it ends.
  const Case cases[] = {
      {"cog dump at line rate", 'd', 2048, 95, 195, true},
      {"cog dump one long short", 'd', 2044, 95, 250, true},
      {"cog dump too slow", 'd', 2048, 125, 250, false},
      {"hub page at line rate", 'm', 512, 95, 49, true},
      {"hub page one byte short", 'm', 511, 95, 150, false},
      {"info reply at line rate", 'i', 4, 95, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram p;
    OpenPort(p.cx);
    p.line.onWrite = [&](const std::vector<uint8_t>& w) {
      // Masking off the high bit gives back the command letter.
      if (w.size() == 4 && (w[1] & 0x7F) == c.letter) p.line.FeedPaced(Bytes(c.bytes, 1), c.usPerByte);
    };
    if (c.letter == 'd') CogDump(p.cx);
    if (c.letter == 'm') HubDump(p.cx, 0);
    if (c.letter == 'i') InfoRequest(p.cx);
    EXPECT_EQ(p.clock.SleptMs(), c.sleptMs);
    // An info request shows no message box whether or not its reply comes, unlike the two dumps.
    EXPECT_EQ(p.ui.messageBoxes.empty(), c.accepted || c.letter == 'i');
    if (c.letter == 'd' && c.accepted) {
      EXPECT_EQ(p.st().CogImage[1], 0x08070605u);
    }
    if (c.letter == 'm' && c.accepted) {
      EXPECT_EQ(p.st().HubPage[510], 255u);
    }
    if (c.letter == 'i') {
      EXPECT_EQ(p.st().InfoWord, 0x04030201u);
    }
  }
}

TEST(CogDump, DropsStaleInputBeforeAsking) {
  TestProgram p;
  OpenPort(p.cx);
  // Left in the input, these four bytes would become the first long, 0xEFBEADDE, and shift the
  // rest of the dump by one long.
  p.line.Feed({0xDE, 0xAD, 0xBE, 0xEF});
  p.line.onWrite = [&](const std::vector<uint8_t>&) { p.line.Feed(Bytes(2048, 7), 0); };
  CogDump(p.cx);
  EXPECT_EQ(p.st().CogImage[0], 0x0A090807u);
}

TEST(CogDump, DoesNothingWithThePortClosed) {
  TestProgram p;
  CogDump(p.cx);
  EXPECT_TRUE(p.ui.messageBoxes.empty());
  EXPECT_EQ(p.clock.SleptMs(), 0);
}

TEST(HubDump, TakesTheFirst512BytesOrReportsTheCount) {
  TestProgram p;
  OpenPort(p.cx);
  p.line.onWrite = [&](const std::vector<uint8_t>& w) {
    // 88 bytes more than a page. They must neither spill past the page nor count towards the next
    // answer, or the 511 bytes sent below would pass as a full page.
    if (w[1] == 0xED) p.line.Feed(Bytes(600, 3));
  };
  HubDump(p.cx, 0x7F00);
  EXPECT_EQ(p.line.Packets(), std::vector<std::string>{"m 7F00"});
  EXPECT_EQ(p.st().HubPage[0], 3);
  EXPECT_EQ(p.st().HubPage[511], static_cast<uint8_t>(3 + 511));
  // Input is checked before the first sleep, so an answer already waiting costs no time.
  EXPECT_EQ(p.clock.SleptMs(), 0) << "the page was there at once";

  p.line.onWrite = [&](const std::vector<uint8_t>&) { p.line.Feed(Bytes(511, 9)); };
  HubDump(p.cx, 0);
  ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(p.ui.messageBoxes[0], std::make_pair(std::string("Error"), std::string("no data 511")));
  EXPECT_EQ(p.st().HubPage[0], 3) << "the page keeps its bytes";
}

// The program counter and its row are the load's business (LoadProgram).
TEST(InfoRequest, ShowsTheHubAddressAndLeavesTheListingAlone) {
  TestProgram p;
  OpenPort(p.cx);
  p.line.onWrite = [&](const std::vector<uint8_t>&) { p.line.Feed({0x18, 0, 0, 0}); };
  EXPECT_TRUE(InfoRequest(p.cx));
  EXPECT_EQ(p.ui.status[0], "@$18 in MainRAM");
  EXPECT_EQ(p.st().InfoWord, 0x18u);
  EXPECT_EQ(p.st().CurrentPc, 0);
  EXPECT_TRUE(p.components.calls.empty());
  EXPECT_EQ(p.clock.SleptMs(), 0) << "the reply was there at once";
}

// Three of the four bytes are not enough: neither the status nor InfoWord changes. The result is
// still true, as it tells that the port was open and the request made, not that a reply came.
TEST(InfoRequest, WithoutAReplyKeepsStatusField0) {
  TestProgram p;
  OpenPort(p.cx);
  p.ui.status[0] = "before";
  p.line.onWrite = [&](const std::vector<uint8_t>&) { p.line.Feed({0x18, 0, 0}); };
  EXPECT_TRUE(InfoRequest(p.cx));
  EXPECT_EQ(p.ui.status[0], "before");
  EXPECT_EQ(p.st().InfoWord, 0u);
}

TEST(InfoRequest, DoesNothingAtAllWithThePortClosed) {
  TestProgram p;
  EXPECT_FALSE(InfoRequest(p.cx));
  EXPECT_TRUE(p.line.sent.empty());
  EXPECT_EQ(p.clock.SleptMs(), 0);
}

TEST(ComPort, TakesAPositiveAnswerAndAlwaysReportsTheNumber) {
  struct Case {
    std::optional<std::string> answer;  // nullopt: the dialog is cancelled
    int32_t comNr;
  };
  // Leading blanks are skipped and text after the digits is ignored; $ marks hexadecimal and %
  // binary. Text without a leading number, zero, a negative number or a cancelled dialog keeps the
  // current 6.
  const Case cases[] = {{"7", 7},       {"$A", 10}, {"COM7", 6}, {"0", 6},
                        {"-3", 6},      {std::nullopt, 6},      {"  12abc", 12},
                        {"%101", 5}};
  for (const auto& c : cases) {
    TestProgram p;
    if (c.answer) p.ui.inputAnswers.push_back(*c.answer);
    ComPort(p.cx);
    ASSERT_EQ(p.ui.dialogs.size(), 1u);
    EXPECT_EQ(p.ui.dialogs[0],
              (std::vector<std::string>{"ComPort", "Which COM connects to the Propeller?", "6"}));
    EXPECT_EQ(p.st().ComNr, c.comNr) << c.answer.value_or("(cancel)");
    EXPECT_EQ(p.ui.status[1], "COM Port = " + std::to_string(c.comNr));
  }
}

TEST(OpenPort, FailureShowsTheMessageAndClearsTheCheck) {
  TestProgram p;
  // Without a device the fake opener fails, as for a port that doesn't exist.
  p.ports.device = nullptr;
  p.st().ComNr = 9;
  OpenPort(p.cx);
  EXPECT_FALSE(p.st().PortOpen());
  EXPECT_FALSE(p.menu.Checked(MenuId::ComOpenClose));
  // The box's second line and status field 1 say what was tried, and the way out.
  const std::string tried =
      "COM9: COM9 could not be opened; start owlet-sim here, plug in the board, or choose the port (COM > Com Port)";
  EXPECT_EQ(p.ui.messageBoxes,
            (std::vector<std::pair<std::string, std::string>>{{"Error", "COM port not found\n" + tried}}));
  EXPECT_EQ(p.ui.status[1], tried);
  EXPECT_EQ(p.ports.requests, std::vector<int>{9});
}

// What the opener tells of the device it tried goes into the text.
TEST(OpenPort, FailureNamesWhatTheOpenerTried) {
  struct Refusing : SerialPortOpener {
    std::unique_ptr<SerialPort> Open(int) override { return nullptr; }
    std::string OpenProblem() override { return "no COM20 in /home/me, and /dev/ttyUSB19 does not exist"; }
  } ports;
  TestProgram p;
  // Same state and fakes as p.cx except for the opener, so the results can still be read from p.
  Context cx{p.st(), p.ui, p.clock, ports, p.menu, p.components};
  p.st().ComNr = 20;
  OpenPort(cx);
  EXPECT_EQ(p.ui.status[1].rfind("COM20: no COM20 in /home/me, and /dev/ttyUSB19 does not exist; ", 0), 0u)
      << p.ui.status[1];
}

// Com Port changes the number of the next open, not the port in use: the
// status says so while another port is open.
TEST(ComPortCommand, ANewNumberWhileAnotherPortIsOpenSaysThatOneStaysOpen) {
  TestProgram p;
  OpenPort(p.cx);
  p.ui.inputAnswers.push_back("7");
  ComPort(p.cx);
  EXPECT_EQ(p.st().ComNr, 7);
  EXPECT_EQ(p.ui.status[1], "COM Port = 7 (COM6 stays open until COM > Com Open/Close)");
  // Choosing the number of the port that is open drops the addition, since the two agree again.
  p.ui.inputAnswers.push_back("6");
  ComPort(p.cx);
  EXPECT_EQ(p.ui.status[1], "COM Port = 6");
}

TEST(OpenPort, OnAnOpenPortOnlySetsTheCheck) {
  TestProgram p;
  OpenPort(p.cx);
  // Clearing the mark by hand shows that the second call sets it again, while the single request
  // proves that the opener is not asked twice.
  p.menu.SetChecked(MenuId::ComOpenClose, false);
  OpenPort(p.cx);
  EXPECT_TRUE(p.menu.Checked(MenuId::ComOpenClose));
  EXPECT_EQ(p.ports.requests.size(), 1u);
}

// The check mark, not the port's real state, decides which way the command goes.
TEST(ComOpenClose, FollowsTheCheckMark) {
  TestProgram p;
  ComOpenClose(p.cx);  // unchecked: opens
  EXPECT_TRUE(p.st().PortOpen());
  EXPECT_TRUE(p.menu.Checked(MenuId::ComOpenClose));
  ComOpenClose(p.cx);  // checked: closes
  EXPECT_FALSE(p.st().PortOpen());
  EXPECT_FALSE(p.menu.Checked(MenuId::ComOpenClose));
  // Closing must also release the device, not just forget it.
  EXPECT_EQ(p.ports.openCount, 0);

  // The mark says open while the port is closed (as after an upload): the
  // first choice only clears the mark, the second opens.
  p.menu.SetChecked(MenuId::ComOpenClose, true);
  ComOpenClose(p.cx);
  EXPECT_FALSE(p.menu.Checked(MenuId::ComOpenClose));
  EXPECT_FALSE(p.st().PortOpen());
  ComOpenClose(p.cx);
  EXPECT_TRUE(p.st().PortOpen());
}

// Since the mark stays set, the next ComOpenClose after a bare ClosePort takes the closing branch
// and only clears it.
TEST(ClosePort, LeavesTheCheckMark) {
  TestProgram p;
  OpenPort(p.cx);
  ClosePort(p.cx);
  EXPECT_FALSE(p.st().PortOpen());
  EXPECT_TRUE(p.menu.Checked(MenuId::ComOpenClose));
}

TEST(KernelLink, AVanishedDeviceGivesNoDataWithoutHanging) {
  TestProgram p;
  OpenPort(p.cx);
  p.line.gone = true;
  CogDump(p.cx);
  HubDump(p.cx, 0);
  InfoRequest(p.cx);
  // One box for each dump; the info request fails silently.
  EXPECT_EQ(p.ui.messageBoxes.size(), 2u);
  EXPECT_EQ(p.ui.messageBoxes[1].second, "no data 0");
  // With no bytes at all each request waits out its own pause once: 250 ms for the cog dump, 150
  // for the hub page, 50 for the info reply.
  EXPECT_EQ(p.clock.SleptMs(), 250 + 150 + 50);
}

}  // namespace
}  // namespace owlet
