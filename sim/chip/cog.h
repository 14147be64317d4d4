#pragma once
// One P8X32A cog: 512 longs of RAM with the special registers, the flags, the
// program counter and the clock, executing against a hub. The interpreter is a
// fetch loop over a table of instruction bodies (decode.cpp, instructions.cpp);
// registers.cpp holds the special-register rules.

#include <array>
#include <cstdint>

#include "sim/chip/hub.h"

namespace owlet::sim {

inline constexpr int kCogLongs = 512;
inline constexpr uint32_t kCogRamLongs = 496;

enum Register : uint32_t {
  kPar = 0x1F0, kCnt, kIna, kInb, kOuta, kOutb, kDira, kDirb,
  kCtra, kCtrb, kFrqa, kFrqb, kPhsa, kPhsb, kVcfg, kVscl,
};

// The decoded fields of the instruction being executed.
struct Op {
  uint32_t instr;
  uint32_t dAddr;
  uint32_t d;  // destination value (the shadow long for PAR, CNT, INA, INB)
  uint32_t s;  // source value (live for PAR, CNT, INA, INB) or the literal
};

// What an operation computed: the result with its Z and C.
struct Out {
  uint32_t r;
  bool z;
  bool c;
  bool write = true;  // false when the operation's write condition fails
};

// Why Cog::Run returned.
enum class RunStop { kBudget, kKernel, kHalted };

class Cog {
public:
  using PinListener = void (*)(void* context, uint64_t cycle, uint32_t ina);

  explicit Cog(Hub& hub, int id = 1) : hub_(hub), id_(id) {}

  // RAM as stored: PAR, CNT, INA and INB hold their shadow longs.
  std::array<uint32_t, kCogLongs>& Ram() { return ram_; }
  const std::array<uint32_t, kCogLongs>& Ram() const { return ram_; }

  // A long as an instruction's source operand reads it (the live PAR, CNT,
  // INA, INB), which is also how the kernel dumps the cog.
  uint32_t ReadSource(uint32_t address) const {
    return address < kPar ? ram_[address] : ReadSpecial(address);
  }
  // A write as an instruction's result makes it (to the shadow for the
  // read-only registers; OUTA and DIRA move the pins).
  void WriteRegister(uint32_t address, uint32_t value) {
    if (address < kPar) ram_[address] = value;
    else WriteSpecial(address, value);
  }

  uint32_t Ina() const;
  void SetExternalPins(uint32_t levels);
  void SetPar(uint32_t par) { par_ = par & 0xFFFC; }
  void OnPinChange(PinListener listener, void* context);

  uint32_t Pc() const { return pc_; }
  void SetPc(uint32_t pc) { pc_ = pc & 0x1FF; }
  bool Z() const { return flags_ & 1; }
  bool C() const { return flags_ & 2; }
  void SetFlags(bool z, bool c) { flags_ = (z ? 1u : 0u) | (c ? 2u : 0u); }
  uint64_t Cycles() const { return cycles_; }
  void SetCycles(uint64_t cycles) { cycles_ = cycles; }
  int Id() const { return id_; }
  bool Waiting() const { return wait_ != Wait::kNone; }

  // Starts the cog as coginit does: 496 longs from hub RAM at codeAddress,
  // PAR, OUTA, DIRA and the counters cleared, program counter 0.
  void Start(uint32_t codeAddress, uint32_t par);
  // Clears the output, direction and counter registers and any wait, and
  // lets a halted cog run again.
  void ResetIo();

  // Runs until the clock reaches `until`, the cog enters the kernel (it
  // jumps to address 0) or it stops itself. A wait that outlasts the
  // budget is kept and continues in the next call.
  RunStop Run(uint64_t until);

  // Executes one instruction word as if it stood at `address`; a wait it
  // starts is finished by FinishWait or the next Run.
  void Execute(uint32_t instr, uint32_t address);
  // Lets a pending wait go on until the clock reaches `until`; true when no
  // wait is left.
  bool FinishWait(uint64_t until) { return wait_ == Wait::kNone || ContinueWait(until); }
  // Forgets a wait that was stopped, as the kernel does when it starts code.
  void AbandonWait() { wait_ = Wait::kNone; }

  // Helpers of the instruction bodies.
  void WriteFlags(bool writeZ, bool writeC, bool z, bool c) {
    uint32_t mask = (writeZ ? 1u : 0u) | (writeC ? 2u : 0u);
    flags_ = (flags_ & ~mask) | (((z ? 1u : 0u) | (c ? 2u : 0u)) & mask);
  }
  void Jump(uint32_t target) {
    pc_ = target & 0x1FF;
    if (pc_ == 0) {
      enteredKernel_ = true;
      Interrupt();
    }
  }
  // Ends the current Run after this instruction.
  void Interrupt() { until_ = 0; }
  void AddCycles(uint32_t n) { cycles_ += n; }
  uint32_t HubWait() const;  // clocks until this cog's next hub window
  Out StartWaitCnt(const Op& op);
  Out StartWaitPins(const Op& op, bool equal);
  void Halt() {
    halted_ = true;
    Interrupt();
  }
  Hub& HubRef() { return hub_; }

private:
  enum class Wait { kNone, kCnt, kPinsEqual, kPinsNotEqual };

  uint32_t ReadSpecial(uint32_t address) const;
  void WriteSpecial(uint32_t address, uint32_t value);
  void Step();
  void ExecuteWord(uint32_t instr);
  void Commit(const Op& op, const Out& out);
  bool ContinueWait(uint64_t until);
  bool PinsMatch() const;
  uint32_t LivePhase(uint32_t phs, uint32_t ctr, uint32_t frq) const;
  void FoldCounters();
  void NotifyPins();

  Hub& hub_;
  int id_;
  std::array<uint32_t, kCogLongs> ram_{};
  uint32_t pc_ = 0;
  uint32_t flags_ = 0;  // bit 0 Z, bit 1 C
  uint64_t cycles_ = 0;
  uint32_t par_ = 0;
  uint32_t external_ = 0xF0000000u;
  uint32_t lastIna_ = 0xF0000000u;
  uint64_t countersAt_ = 0;  // clock at which PHSA/PHSB were last folded in
  bool halted_ = false;
  bool enteredKernel_ = false;
  uint64_t until_ = 0;  // the clock at which the running Run returns

  Wait wait_ = Wait::kNone;
  Op waitOp_{};
  uint64_t waitUntil_ = 0;

  PinListener pinListener_ = nullptr;
  void* pinContext_ = nullptr;
};

}  // namespace owlet::sim
