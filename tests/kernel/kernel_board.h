#pragma once
// The debug kernel at work on the whole virtual chip: a source's image as
// --build-image makes it, booted on a board, and the PC's end of the serial
// line, timed in the chip's clock.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/board/board.h"
#include "sim/chip/chip.h"

namespace owlet::sim::test {

inline constexpr uint32_t kBreakLong = 0x5CFC1200;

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

class KernelBoard {
public:
  // Boots the debug image of a source (a path, or a file name in
  // tests/fixtures/kernel) and waits until the monitor listens.
  explicit KernelBoard(const std::string& source, uint32_t par = 0);
  explicit KernelBoard(const SourceText& source, uint32_t par = 0);

  Chip& ChipRef() { return chip_; }
  Board& BoardRef() { return *board_; }
  uint32_t CodeAddress() const { return codeAddress_; }
  // The debugged cog: the monitor runs in cog 0, the code in the next one.
  const Cog& Debugged() const { return chip_.CogAt(1); }

  void Send(const std::vector<uint8_t>& bytes);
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
  Chip chip_;
  std::unique_ptr<Board> board_;
  uint32_t codeAddress_ = 0;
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
