#pragma once
// The debug kernel of the virtual Propeller and the IDE's load step: takes
// the PC's bytes, obeys the kernel's commands, runs the cog and sends the
// answers and reports on a paced serial line. Time is whatever the caller
// says it is (AdvanceTo), so the same engine serves a pseudo-terminal in real
// time and an in-process test on a virtual clock.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/chip/chip.h"
#include "p8x32a/kernel_protocol.h"
#include "p8x32a/memory.h"
#include "sim/board/serial_end.h"
#include "sim/standin/serial_line.h"

namespace owlet::sim {

using p8x32a::kernel::kBreakInstruction;
using p8x32a::kernel::kCogDumpBytes;
using p8x32a::kernel::kHubPageBytes;
using p8x32a::kernel::kKernelLongs;
using p8x32a::kernel::kUserStart;
// Where a Spin compiler's binary for a top object with one method puts the
// object's DAT block: after the 16-byte header and the object's 8-byte
// method table.
inline constexpr uint32_t kImageHubAddress = 0x18;
inline constexpr int64_t kDefaultClockHz = 80'000'000;
inline constexpr int64_t kPinReportUs = 100'000;

// What the kernel's twelve longs hold in the simulator, but for register 8,
// which holds the mailbox's hub address as the real kernel's does (the
// program's text channel lies beside it). Every long has the condition
// "never", so a program that jumps into them executes nothing.
uint32_t KernelSignature(uint32_t index);

struct StandInOptions {
  bool fast = false;     // run the cog as fast as the host can, not in real time
  bool instant = false;  // answers without the line-rate delay
  uint32_t par = 0;
  uint32_t externalPins = 0xF0000000u;  // P28..P31 pulled up
};

// The cog the stand-in debugs; cog 0 stays taken by an idle wait, as a Spin
// program's top object keeps it.
inline constexpr int kStandInCog = 1;

// The cog RAM as the kernel dumps it: 512 little-endian longs, the special
// registers with their live values.
std::array<uint8_t, kCogDumpBytes> CogDump(Chip& chip, int cog);

class KernelStandIn : public SerialEnd {
public:
  explicit KernelStandIn(StandInOptions options = {});
  KernelStandIn(const KernelStandIn&) = delete;
  KernelStandIn& operator=(const KernelStandIn&) = delete;

  // Loads a program as the IDE's load into the chip does: resets the chip,
  // places the DAT image at kImageHubAddress and starts the cog with the code
  // after the first org, waiting in the kernel at address 12. clockHz 0 means
  // the default clock.
  void Load(const std::vector<uint8_t>& image, uint32_t firstOrgOffset, int64_t clockHz);

  // Bytes from the PC, taken at the engine's current time.
  void Receive(const uint8_t* data, int n) override;
  // Runs the chip and the line up to time nowUs (earlier times are ignored),
  // or as far as timeLeft lets it (SerialEnd).
  void AdvanceTo(int64_t nowUs) override;
  void AdvanceWithin(int64_t nowUs, const TimeLeft& timeLeft) override;

  int Available() override { return line_.Available(timeUs_); }
  int Take(uint8_t* buffer, int n) override { return line_.Take(buffer, n, timeUs_); }

  bool Running() const { return running_; }
  uint32_t CodeAddress() const { return kImageHubAddress + firstOrgOffset_; }
  int64_t ClockHz() const { return clockHz_; }
  Cog& CogRef() { return chip_.CogAt(kStandInCog); }
  Hub& HubRef() { return chip_.HubRef(); }
  Chip& ChipRef() { return chip_; }
  // Runs the code from `address` for `clocks` clocks or until it enters the
  // kernel, as "r" would without the line (headless runs); the program's
  // text goes to onText as it comes.
  void RunFrom(uint32_t address, uint64_t clocks, const std::function<void(const std::string&)>& onText = {});
  // The hub address of the mailbox, beside which the text channel lies
  // (register 8 holds it); 0 when the program leaves no room for it.
  uint32_t MailboxAddress() const { return mailbox_; }

private:
  void HandleByte(uint8_t byte);
  void HandlePacket(char letter, uint32_t value);
  void HandleRawByte(uint8_t byte);
  void Restart();
  void StartRun(uint32_t address);
  void StartSingle(uint32_t instr, uint32_t address);
  void EndRun(uint32_t returnAddress, bool jumped = false);
  void EndTrap();
  std::string TakeText();
  void SendText();
  void Send(const uint8_t* data, int n) { line_.Send(data, n, timeUs_); }
  void SendLong(uint32_t value);
  void SendPinReport();
  bool RunTo(int64_t endUs, const TimeLeft& timeLeft);
  void FallBehind(int64_t nowUs);
  uint64_t CyclesAt(int64_t us) const;
  int64_t TimeOfCycle(uint64_t cycle) const;

  StandInOptions options_;
  Chip chip_;
  SerialLine line_;
  std::vector<uint8_t> image_;
  uint32_t firstOrgOffset_ = 0;
  int64_t clockHz_ = kDefaultClockHz;
  uint32_t mailbox_ = 0;

  int64_t timeUs_ = 0;
  int64_t anchorUs_ = 0;  // the time at which the cog's clock was 0

  std::array<uint8_t, 4> packet_{};
  int packetLength_ = 0;
  int64_t lastByteUs_ = 0;  // when the last byte from the PC came
  uint32_t dataLong_ = 0;

  bool running_ = false;
  bool single_ = false;  // executing one instruction for s or e
  int64_t nextPinReportUs_ = 0;
};

}  // namespace owlet::sim
