// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/random_program.h"

#include <algorithm>
#include <vector>

#include "p8x32a/counter_register.h"
#include "p8x32a/instruction.h"
#include "p8x32a/registers.h"
#include "tests/system/cosim/rom_image.h"
#include "tests/system/cosim/verilog_chip.h"
#include "tests/support/seeded_random.h"

namespace owlet::cosim {
namespace {

using Random = owlet::testing::SeededRandom;

using namespace owlet::p8x32a;

constexpr uint32_t kZ = kEffectZ, kC = kEffectC, kR = kEffectR, kI = kEffectI, kAlways = kIfAlways;

// The registers of each cog's program.
constexpr uint32_t kData = 0xE0;       // 16 longs of random data
constexpr uint32_t kPointers = 0xF0;   // 4 hub addresses in the shared window
constexpr uint32_t kCounters = 0xF4;   // 4 counter modes without the PLL
constexpr uint32_t kLoop = 0xF8;       // the inner loops' counter
constexpr uint32_t kOuter = 0xF9;      // how often the body runs
constexpr uint32_t kWait = 0xFA;       // waitcnt's target
constexpr uint32_t kMode = 0xFB;       // a clock mode without the reboot bit
constexpr uint32_t kStart = 0xFC;      // a coginit long: a new cog on one of the blocks
constexpr uint32_t kCogStarts = 0xFD;  // cog 0: the coginit longs of the other cogs
constexpr uint32_t kImageLongs = 0x100;
constexpr uint32_t kBodyEnd = kData - 2;

constexpr uint32_t kShared = 0x5000;  // the hub window every cog reads and writes
constexpr uint32_t kBlocks = 0x1000;  // cog n's code at kBlocks + (n - 1) * 0x800
constexpr uint32_t kBlockBytes = 0x800;

constexpr uint32_t kSpecialDest[] = {kPar, kCnt, kIna, kInb, kOuta, kOutb, kDira, kDirb, kFrqa, kFrqb, kPhsa, kPhsb};

// Every draw stands in a statement of its own, or is the only draw of its
// expression: the compiler chooses the order in which a call's arguments and
// an operator's operands are evaluated, and a seed must name the same program
// whichever compiler built the sweep (the known differences are kept by
// seed). The order kept is the one the seeds found so far were drawn in.
class Generator {
public:
  Generator(Random& random, int cogs) : r_(random), cogs_(cogs) {}

  std::vector<uint32_t> Cog(bool first, const std::vector<uint32_t>& starts) {
    code_.clear();
    if (first)
      for (size_t k = 0; k < starts.size(); ++k) Emit(InstructionLong(kHubop, kI, kAlways, kCogStarts + static_cast<uint32_t>(k), 2));
    uint32_t body = Here();
    uint32_t length = 30 + r_.Below(50);
    while (Here() < body + length && Here() + 8 < kBodyEnd) Piece();
    Emit(InstructionLong(kDjnz, kR | kI, kAlways, kOuter, body));
    Emit(InstructionLong(kJmpret, kI, kAlways, 0, Here()));  // jmp #$
    // Forward jumps were aimed at the end of the body at most.
    for (auto& [at, target] : forward_) code_[at] = p8x32a::WithSource(code_[at], std::min(target, Here() - 2));
    forward_.clear();
    for (uint32_t at : changes_) code_[at] = Change(at, body, Here() - 2);
    changes_.clear();

    std::vector<uint32_t> image(kImageLongs, 0);
    std::copy(code_.begin(), code_.end(), image.begin());
    for (uint32_t k = 0; k < 16; ++k) image[kData + k] = Interesting();
    for (uint32_t k = 0; k < 4; ++k) image[kPointers + k] = kShared + r_.Below(0x400);
    for (uint32_t k = 0; k < 4; ++k) image[kCounters + k] = CounterMode();
    image[kOuter] = 4 + r_.Below(12);
    image[kMode] = r_.Below(0x80);
    uint32_t par = kShared + 4 * r_.Below(0x100);
    uint32_t block = kBlocks + kBlockBytes * r_.Below(static_cast<uint32_t>(cogs_ > 1 ? cogs_ - 1 : 1));
    image[kStart] = (par >> 2) << 18 | block << 2 | 8;
    if (first)
      for (size_t k = 0; k < starts.size(); ++k) image[kCogStarts + k] = starts[k];
    return image;
  }

private:
  uint32_t Here() const { return static_cast<uint32_t>(code_.size()); }
  void Emit(uint32_t word) { code_.push_back(word); }

  uint32_t Interesting() {
    switch (r_.Below(6)) {
      case 0: return r_.Below(32);
      case 1: return 0xFFFFFFFFu - r_.Below(4);
      case 2: return 0x80000000u + r_.Below(4) - 2;
      case 3: return 1u << r_.Below(32);
      default: return r_.Long();
    }
  }
  uint32_t CounterMode() {
    static constexpr uint32_t kModes[] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21, 26, 29, 31};
    uint32_t mode = kModes[r_.Below(sizeof kModes / sizeof kModes[0])];
    uint32_t d = r_.Below(32);
    uint32_t s = r_.Below(32);
    return CtrLong(mode, 0, d, s);
  }
  uint32_t Cond() { return r_.Chance(75) ? kAlways : r_.Below(16); }
  uint32_t Effects(bool write) {
    uint32_t e = r_.Chance(40) ? kZ : 0;
    e |= r_.Chance(40) ? kC : 0;
    return e | ((write != r_.Chance(10)) ? kR : 0);
  }
  uint32_t DataReg() { return kData + r_.Below(16); }
  uint32_t SourceReg() {
    if (r_.Chance(20)) return kFirstRegister + r_.Below(kRegisterCount);
    if (r_.Chance(15)) return kPointers + r_.Below(4);
    return DataReg();
  }
  // An operand pair: S a register or a literal.
  uint32_t WithSource(uint32_t op, uint32_t zcr, uint32_t d) {
    if (r_.Chance(40)) {
      uint32_t s = r_.Below(512);
      return InstructionLong(op, zcr | kI, Cond(), d, s);
    }
    uint32_t s = SourceReg();
    return InstructionLong(op, zcr, Cond(), d, s);
  }
  // An ALU operation on a data register.
  uint32_t AluOnData() {
    uint32_t d = DataReg();
    uint32_t zcr = Effects(true);
    return WithSource(AluOp(), zcr, d);
  }
  uint32_t AluOp() {
    // ROR..REV, MINS..MOVI, AND..MUXNZ, ADD..SUBSX, CMPSUB: no jumps, waits
    // or the unused opcodes.
    for (;;) {
      uint32_t op = kRor + r_.Below(kDjnz - kRor);
      if (op != kJmpret) return op;
    }
  }
  // A jump that tests or writes a data register, its target decided later.
  uint32_t OnDataReg(uint32_t op, uint32_t zcri) {
    uint32_t d = DataReg();
    uint32_t cond = Cond();
    return InstructionLong(op, zcri | Effects(false), cond, d, 0);
  }
  void Forward(uint32_t word) {
    forward_.push_back({Here(), Here() + 1 + r_.Below(8)});
    Emit(word);
  }

  void Piece() {
    uint32_t pick = r_.Below(100);
    if (pick < 38) {
      Emit(AluOnData());
    } else if (pick < 44) {
      // Drive pins: OUTA and DIRA from data.
      static constexpr uint32_t kPinOps[] = {kMov, kOr, kXor, kAndn, kMuxc, kMuxnz};
      uint32_t op = kPinOps[r_.Below(sizeof kPinOps / sizeof kPinOps[0])];
      uint32_t s = DataReg();
      uint32_t d = r_.Chance(50) ? kOuta : kDira;
      uint32_t cond = Cond();
      Emit(InstructionLong(op, kR | (r_.Chance(30) ? kC : 0), cond, d, s));
    } else if (pick < 50) {
      // An operation on a special register: pins, counters' FRQ and PHS, the
      // read-only registers' RAM.
      uint32_t d = kSpecialDest[r_.Below(sizeof kSpecialDest / sizeof kSpecialDest[0])];
      uint32_t zcr = Effects(true);
      Emit(WithSource(AluOp(), zcr, d));
    } else if (pick < 65) {
      bool read = r_.Chance(40);
      uint32_t op = kRdbyte + r_.Below(3);
      uint32_t zcr = read ? kR : 0;
      zcr |= r_.Chance(20) ? kC : 0;
      zcr |= r_.Chance(20) ? kZ : 0;
      bool literal = r_.Chance(25);
      uint32_t s = literal ? r_.Below(512) : kPointers + r_.Below(4);
      uint32_t d = DataReg();
      Emit(InstructionLong(op, literal ? zcr | kI : zcr, Cond(), d, s));
      if (r_.Chance(30)) {
        uint32_t step = r_.Below(16);
        uint32_t pointer = kPointers + r_.Below(4);
        Emit(InstructionLong(r_.Chance(50) ? kAdd : kSub, kR | kI, kAlways, pointer, step));
      }
    } else if (pick < 70) {
      SystemOp();
    } else if (pick < 77) {
      // A bounded loop: mov loop, #n ... djnz loop, #top.
      Emit(InstructionLong(kMov, kR | kI, kAlways, kLoop, 1 + r_.Below(4)));
      uint32_t top = Here();
      for (uint32_t k = 1 + r_.Below(4); k > 0; --k) Emit(AluOnData());
      Emit(InstructionLong(kDjnz, kR | kI, kAlways, kLoop, top));
    } else if (pick < 84) {
      switch (r_.Below(4)) {
        case 0: Forward(InstructionLong(kJmpret, kI, Cond(), 0, 0)); break;
        case 1: Forward(OnDataReg(kTjz, kI)); break;
        case 2: Forward(OnDataReg(kTjnz, kI)); break;
        default: Forward(OnDataReg(kJmpret, kR | kI)); break;
      }
    } else if (pick < 88) {
      Emit(InstructionLong(kMov, kR, kAlways, kWait, kCnt));
      Emit(InstructionLong(kAdd, kR | kI, kAlways, kWait, 10 + r_.Below(300)));
      uint32_t s = r_.Below(32);
      uint32_t cond = Cond();
      Emit(InstructionLong(kWaitcnt, Effects(r_.Chance(50)) | kI, cond, kWait, s));
    } else if (pick < 92) {
      uint32_t b = r_.Below(2);
      uint32_t frq = DataReg();
      Emit(InstructionLong(kMov, kR, Cond(), kFrqa + b, frq));
      uint32_t mode = kCounters + r_.Below(4);
      Emit(InstructionLong(kMov, kR, Cond(), kCtra + b, mode));
    } else if (pick < 98) {
      changes_.push_back(Here());
      Emit(0);  // decided when the code ahead of it is known (Change)
    } else {
      // A pin wait that other cogs' pins or the external levels may end.
      uint32_t mask = 1u << r_.Below(9);
      Emit(InstructionLong(kMov, kR | kI, kAlways, kWait, r_.Chance(50) ? mask : 0));
      uint32_t op = r_.Chance(50) ? kWaitpeq : kWaitpne;
      uint32_t cond = Cond();
      Emit(InstructionLong(op, Effects(r_.Chance(30)) | kI, cond, kWait, mask));
    }
  }

  static bool IsJump(uint32_t word) {
    uint32_t op = OpcodeOf(word);
    return op == kJmpret || op == kDjnz || op == kTjnz || op == kTjz;
  }
  static bool OnData(uint32_t word) {
    uint32_t d = DestOf(word);
    return d >= kData && d < kData + 16;
  }

  // An instruction that changes one of the next few: its source (a jump
  // stays inside the body), its destination (to another data register) or
  // its operation (an ALU operation on data becomes another one).
  uint32_t Change(uint32_t at, uint32_t body, uint32_t end) {
    uint32_t target = std::min(at + 1 + r_.Below(6), end);
    uint32_t word = code_[target];
    uint32_t op = OpcodeOf(word);
    // Another change ahead is left alone: a jump it aims stays aimed.
    if (std::find(changes_.begin(), changes_.end(), target) != changes_.end())
      return AluOnData();
    // A counter keeps one of the modes without the PLL.
    uint32_t d = DestOf(word);
    if (d == kCtra || d == kCtrb) {
      uint32_t mode = kCounters + r_.Below(4);
      return InstructionLong(kMovs, kR | kI, Cond(), target, mode);
    }
    bool alu = op >= kRor && op < kDjnz && op != kJmpret;
    uint32_t kind = r_.Below(3);
    if (kind == 2 && alu && OnData(word)) {
      uint32_t newOp = AluOp() << 3;
      uint32_t effects = r_.Below(8);
      return InstructionLong(kMovi, kR | kI, Cond(), target, newOp | effects | 1);
    }
    if (kind >= 1 && OnData(word)) {
      uint32_t reg = DataReg();
      return InstructionLong(kMovd, kR | kI, Cond(), target, reg);
    }
    uint32_t source = IsJump(word) ? body + r_.Below(end - body + 1) : r_.Below(512);
    return InstructionLong(kMovs, kR | kI, Cond(), target, source);
  }

  void SystemOp() {
    uint32_t c = r_.Chance(50) ? kC : 0;
    uint32_t z = r_.Chance(30) ? kZ : 0;
    uint32_t pick = r_.Below(8);
    uint32_t s = pick < 4 ? pick : 4 + r_.Below(4);  // clkset, cogid, coginit, cogstop, the locks
    uint32_t d = pick == 0 ? kMode : pick == 2 ? kStart : DataReg();
    uint32_t r = pick == 1 || pick >= 4 ? kR : 0;
    Emit(InstructionLong(kHubop, kI | r | z | c, Cond(), d, s));
  }

  Random& r_;
  int cogs_;
  std::vector<uint32_t> code_;
  std::vector<std::pair<uint32_t, uint32_t>> forward_;  // a jump's place and target
  std::vector<uint32_t> changes_;  // the places of the code-changing instructions
};

}  // namespace

CosimProgram RandomProgram(uint64_t seed) {
  Random random(seed);
  int cogs = 1 + static_cast<int>(random.Below(4));
  Generator generator(random, cogs);
  CosimProgram program;
  program.name = "random program, seed " + std::to_string(seed);
  program.hub.assign(kHubRamBytes, 0);
  std::vector<uint32_t> starts;
  for (int n = 1; n < cogs; ++n) {
    uint32_t block = kBlocks + kBlockBytes * static_cast<uint32_t>(n - 1);
    std::vector<uint32_t> image = generator.Cog(false, {});
    for (size_t k = 0; k < image.size(); ++k)
      for (uint32_t b = 0; b < 4; ++b)
        program.hub[block + 4 * k + b] = static_cast<uint8_t>(image[k] >> (8 * b));
    uint32_t par = kShared + 4 * random.Below(0x100);
    starts.push_back((par >> 2) << 18 | block << 2 | 8);
  }
  program.cog0 = generator.Cog(true, starts);
  for (uint32_t a = kShared; a < kShared + 0x400; ++a) program.hub[a] = static_cast<uint8_t>(random.Below(256));
  program.external = random.Long();
  program.clocks = 26000 + random.Below(6000);
  return program;
}

}  // namespace owlet::cosim
