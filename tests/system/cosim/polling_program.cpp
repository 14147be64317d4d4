// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/polling_program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/system/cosim/pasm_program.h"
#include "tests/system/cosim/verilog_chip.h"
#include "tests/support/seeded_random.h"

namespace owlet::cosim {
namespace {

using Random = owlet::testing::SeededRandom;

constexpr uint32_t kBoxes = 0x6000;  // the mailbox longs the cogs share
constexpr uint32_t kBoxCount = 6;
constexpr uint32_t kBlock = 0x6100;  // a block a cog may sum
constexpr uint32_t kBlockLongs = 16;
constexpr uint32_t kCode = 0x1000;  // cog n's code at kCode + (n - 1) * kCodeBytes
constexpr uint32_t kCodeBytes = 0x400;

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "$%X", v);
  return text;
}

std::string Line(const std::string& label, const std::string& op, const std::string& operands) {
  std::string line = label;
  line.resize(14, ' ');
  line += op;
  line.resize(24, ' ');
  return line + operands + "\n";
}

// A line whose instruction runs on a condition.
std::string If(const std::string& condition, const std::string& op, const std::string& operands) {
  return Line("        " + condition, op, operands);
}

// Each draw in a statement of its own (seeded_random.h).
class Generator {
public:
  explicit Generator(Random& random) : r_(random) {}

  uint32_t Box() { return kBoxes + 4 * r_.Below(kBoxCount); }

  // Work in the loop that leaves the cog as it was: a NOP, a register set to
  // what it holds, a read of another mailbox long.
  std::string Padding() {
    std::string code;
    for (uint32_t k = r_.Below(3); k > 0; --k) {
      switch (r_.Below(3)) {
        case 0: code += Line("", "nop", ""); break;
        case 1: code += Line("", "mov", "pad, #" + std::to_string(r_.Below(512))); break;
        default: code += Line("", "rdlong", "seen, also"); break;
      }
    }
    return code;
  }

  std::string Data(int id) {
    std::string data;
    data += Line("also", "long", Hex(Box()));
    data += Line("outp", "long", Hex(0x7000 + 0x200 * static_cast<uint32_t>(id)));
    data += Line("pad", "long", "0");
    data += Line("seen", "long", "0");
    data += Line("v", "long", "0");
    data += Line("t", "long", "0");
    return data;
  }

  // Waits for a mailbox long (or one of its words or bytes) to change, notes
  // the clock and the value, and may echo it into another long.
  std::string WaitForChange(int id) {
    static const char* const kReads[] = {"rdlong", "rdword", "rdbyte"};
    const uint32_t size = r_.Below(3);
    const uint32_t offset = size == 0 ? 0 : size == 1 ? 2 * r_.Below(2) : r_.Below(4);
    const bool echo = r_.Chance(50);
    std::string code = Line("", "org", "0");
    code += Line("top", kReads[size], "v, box");
    code += Padding();
    code += Line("", "cmp", "v, last wz");
    code += If("if_z", "jmp", "#top");
    code += Line("", "mov", "last, v");
    code += Line("", "mov", "t, cnt");
    code += Line("", "wrlong", "t, outp");
    code += Line("", "add", "outp, #4");
    code += Line("", "wrlong", "v, outp");
    code += Line("", "add", "outp, #4");
    if (echo) code += Line("", "wrlong", "v, echo");
    code += Line("", "djnz", "n, #top");
    code += Line("end", "jmp", "#end");
    code += Line("box", "long", Hex(Box() + offset));
    code += Line("echo", "long", Hex(Box()));
    code += Line("n", "long", std::to_string(4 + r_.Below(8)));
    code += Line("last", "long", "0");
    return code + Data(id);
  }

  // Sets a long and clears it again within each pass until another long
  // becomes non-zero.
  std::string SetAndClear(int id) {
    std::string code = Line("", "org", "0");
    code += Line("top", "wrlong", "one, flag");
    code += Padding();
    code += Line("", r_.Chance(50) ? "wrlong" : "wrbyte", "zero, flag");
    code += Padding();
    code += WaitForStop();
    code += Line("flag", "long", Hex(Box()));
    code += Line("one", "long", Hex(1 + r_.Below(255)));
    code += Line("zero", "long", "0");
    return code + Data(id);
  }

  // Writes a long with a value of its own each pass until another long
  // becomes non-zero.
  std::string WriteTheSame(int id) {
    std::string code = Line("", "org", "0");
    code += Line("top", "wrlong", "mine, box");
    code += Padding();
    code += WaitForStop();
    code += Line("box", "long", Hex(Box()));
    code += Line("mine", "long", Hex(r_.Chance(50) ? 0 : r_.Below(1000)));
    return code + Data(id);
  }

  // Sums part of the block into a mailbox long, for good.
  std::string Sum(int id) {
    const uint32_t first = r_.Below(kBlockLongs);
    const uint32_t count = 1 + r_.Below(kBlockLongs - first);
    std::string code = Line("", "org", "0");
    code += Line("top", "mov", "p, block");
    code += Line("", "mov", "s, #0");
    code += Line("", "mov", "k, #" + std::to_string(count));
    code += Line("loop", "rdlong", "x, p");
    code += Line("", "add", "s, x");
    code += Line("", "add", "p, #4");
    code += Line("", "djnz", "k, #loop");
    code += Padding();
    code += Line("", "wrlong", "s, sum");
    code += Line("", "jmp", "#top");
    code += Line("block", "long", Hex(kBlock + 4 * first));
    code += Line("sum", "long", Hex(Box()));
    code += Line("p", "long", "0");
    code += Line("s", "long", "0");
    code += Line("k", "long", "0");
    code += Line("x", "long", "0");
    return code + Data(id);
  }

  std::string Poller(int id) {
    switch (r_.Below(4)) {
      case 0: return SetAndClear(id);
      case 1: return WriteTheSame(id);
      case 2: return Sum(id);
      default: return WaitForChange(id);
    }
  }

  // Cog 0: starts the others, then at random clocks writes and reads the
  // shared longs and notes what it saw.
  std::string Driver(const std::vector<uint32_t>& starts) {
    std::string code = Line("", "org", "0");
    std::string data;
    for (size_t k = 0; k < starts.size(); ++k) {
      code += Line("", "coginit", "c" + std::to_string(k));
      data += Line("c" + std::to_string(k), "long", Hex(starts[k]));
    }
    code += Line("", "mov", "t, cnt");
    code += Line("", "add", "t, start");
    data += Line("start", "long", std::to_string(9000 + r_.Below(3000)));
    const uint32_t steps = 8 + r_.Below(10);
    for (uint32_t k = 0; k < steps; ++k) {
      const std::string n = std::to_string(k);
      code += Line("", "waitcnt", "t, d" + n);
      data += Line("d" + n, "long", std::to_string(100 + r_.Below(2000)));
      const uint32_t pick = r_.Below(8);
      uint32_t address = r_.Chance(80) ? Box() : kBlock + 4 * r_.Below(kBlockLongs);
      switch (pick) {
        case 0:
        case 1: code += Line("", "wrlong", "v" + n + ", a" + n); break;
        case 2:
          address += 2 * r_.Below(2);
          code += Line("", "wrword", "v" + n + ", a" + n);
          break;
        case 3:
          address += r_.Below(4);
          code += Line("", "wrbyte", "v" + n + ", a" + n);
          break;
        case 4:
        case 5:
          code += Line("", "rdlong", "x, a" + n);
          code += Line("", "wrlong", "x, outp");
          code += Line("", "add", "outp, #4");
          break;
        default:
          code += Line("", "mov", "x, cnt");
          code += Line("", "wrlong", "x, outp");
          code += Line("", "add", "outp, #4");
          break;
      }
      data += Line("a" + n, "long", Hex(address));
      const uint32_t kind = r_.Below(3);
      const uint32_t value = kind == 0 ? 0 : kind == 1 ? 1 + r_.Below(4) : r_.Long();
      data += Line("v" + n, "long", Hex(value));
    }
    code += Line("end", "jmp", "#end");
    data += Line("outp", "long", Hex(0x7000));
    data += Line("t", "long", "0");
    data += Line("x", "long", "0");
    return code + data;
  }

  // The stop test that ends a loop: it goes round while the long is 0.
  std::string WaitForStop() {
    std::string code = Line("", "rdlong", "v, stop wz");
    code += If("if_z", "jmp", "#top");
    code += Line("", "mov", "t, cnt");
    code += Line("", "wrlong", "t, outp");
    code += Line("end", "jmp", "#end");
    code += Line("stop", "long", Hex(Box()));
    return code;
  }

private:
  Random& r_;
};

void Place(std::vector<uint8_t>& hub, uint32_t address, const std::vector<uint32_t>& longs) {
  for (size_t k = 0; k < longs.size(); ++k)
    for (uint32_t b = 0; b < 4; ++b) hub[address + 4 * k + b] = static_cast<uint8_t>(longs[k] >> (8 * b));
}

}  // namespace

CosimProgram PollingProgram(uint64_t seed) {
  Random random(seed);
  Generator generator(random);
  CosimProgram program;
  program.name = "polling program, seed " + std::to_string(seed);
  program.hub.assign(kHubRamBytes, 0);
  const int cogs = 1 + static_cast<int>(random.Below(3));
  std::vector<uint32_t> starts;
  for (int id = 1; id <= cogs; ++id) {
    const uint32_t code = kCode + kCodeBytes * static_cast<uint32_t>(id - 1);
    Place(program.hub, code, AssembleLongs("DAT\n" + generator.Poller(id)));
    starts.push_back(code << 2 | 8);
  }
  for (uint32_t k = 0; k < kBoxCount; ++k) {
    const bool zero = random.Chance(60);
    const uint32_t value = zero ? 0 : random.Below(4);
    Place(program.hub, kBoxes + 4 * k, {value});
  }
  for (uint32_t k = 0; k < kBlockLongs; ++k) {
    const uint32_t value = random.Long();
    Place(program.hub, kBlock + 4 * k, {value});
  }
  std::vector<uint32_t> cog0 = AssembleLongs("DAT\n" + generator.Driver(starts));
  program.cog0 = cog0;
  program.clocks = 60000;
  return program;
}

}  // namespace owlet::cosim
