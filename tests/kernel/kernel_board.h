#pragma once
// The debug kernel at work on the whole virtual chip: a source's image as
// --build-image makes it, booted on a board, and the PC's end of the serial
// line, timed in the chip's clock.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "p8x32a/kernel_protocol.h"
#include "sim/board/board.h"
#include "sim/chip/chip.h"

namespace owlet::sim::test {

using p8x32a::kernel::kBreakInstruction;

// What came back on the line and when its last byte ended, in milliseconds
// of the chip's time after the request.
struct Reply {
  std::vector<uint8_t> bytes;
  double lastMs = 0;
};

// A source given as its text.
struct SourceText {
  std::string text;
};

// A whole Spin program given as its text: its top object, compiled with
// the kernel's object found in kernel/.
struct SpinProgram {
  std::string text;
};

// A system clock as a source's CON names it.
struct ChipClock {
  const char* con;
  int64_t hz;
};
// The slowest clock the kernel allows, the examples' one and a fast one.
inline constexpr ChipClock kKernelClocks[] = {
    {"_clkmode = xtal1 + pll16x\n_xinfreq = 4_000_000", 64'000'000},
    {"_clkmode = xtal1 + pll16x\n_xinfreq = 5_000_000", 80'000'000},
    {"_clkmode = xtal2 + pll16x\n_xinfreq = 6_500_000", 104'000'000},
};

// The DAT block of kernel/owlet_stub.spin: "DAT", "org 0" and the stub.
std::string StubDat();

// A DAT source of the examples' form: CON lines (a clock), the stub as
// kernel/owlet_stub.spin has it, then the code at cog address 12.
std::string StubbedSource(const std::string& con, const std::string& code = "loop jmp #loop\n");

class KernelBoard {
public:
  // Boots the debug image of a source (a path, or a file name in
  // tests/fixtures/kernel) and waits until the monitor listens. The PC's
  // end of the line runs at baud.
  explicit KernelBoard(const std::string& source, uint32_t par = 0);
  explicit KernelBoard(const SourceText& source, uint32_t par = 0, uint32_t baud = kDefaultBaud);
  // Boots a Spin program: the interpreter keeps cog 0, the kernel's start
  // puts the monitor into cog 1 and the debugged cog into cog 2.
  explicit KernelBoard(const SpinProgram& program);
  ~KernelBoard();

  Chip& ChipRef() { return chip_; }
  Board& BoardRef() { return *board_; }
  uint32_t CodeAddress() const { return codeAddress_; }
  // The debugged cog: the monitor runs in cog 0, the code in the next one
  // (a Spin program: cog 2).
  const Cog& Debugged() const { return chip_.CogAt(debugged_); }

  void Send(const std::vector<uint8_t>& bytes);
  // Holds P31 low for that long from now, as a break or a glitch does.
  void HoldLow(uint64_t clocks);
  void Command(char letter, uint32_t value);
  // l, h, w: a long into the cog.
  void WriteLong(uint32_t address, uint32_t value);
  // Runs until count bytes have come or ms of chip time have passed.
  Reply Await(size_t count, double ms);
  // Runs for ms and takes what comes.
  Reply Collect(double ms);
  // The debugger's d: the 512 longs, or nothing when fewer bytes come.
  std::vector<uint32_t> Dump();
  // A command that answers with a break report: its 16-bit word, or -1.
  int Break(char letter, uint32_t value, double ms = 50);

  uint64_t MsClocks(double ms) const;

private:
  class LowPulse;
  void Boot(const std::vector<uint8_t>& image, uint32_t baud);

  Chip chip_;
  std::unique_ptr<Board> board_;
  std::unique_ptr<LowPulse> pulse_;
  uint32_t codeAddress_ = 0;
  int debugged_ = 1;
};

// The break report's word: Z, C and the return address.
struct BreakWord {
  bool z;
  bool c;
  uint32_t address;
};
BreakWord Decode(int word);

uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at);

}  // namespace owlet::sim::test
