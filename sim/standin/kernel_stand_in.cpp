#include "sim/standin/kernel_stand_in.h"

#include <algorithm>

#include "p8x32a/byte_order.h"

namespace owlet::sim {

namespace {

namespace kernel = p8x32a::kernel;
// A kernel executes a stepped instruction in its own slot, so it always
// comes back to the kernel long after that slot.
constexpr uint32_t kStepReturn = 8;
// Without pacing, how many clocks the cog runs per call before the caller
// gets to look at the line again.
constexpr uint64_t kFastBurst = 4'000'000;
// Far above any P8X32A clock; keeps the time arithmetic in range for a
// program that asks for an absurd one.
constexpr int64_t kMaxClockHz = 1'000'000'000;
// The longest quiet between two bytes of one packet: 1/2048 s, about one
// packet's time at 115200 baud, as the real kernel allows.
constexpr int64_t kPacketQuietUs = 1'000'000 / 2048;
// Longer than any instruction that does not wait (a hub instruction takes at
// most 23 clocks).
constexpr uint64_t kLongestStep = 32;
// A run looks at the program's text this often (in the chip's time), so
// that a writer waits no longer than that for room.
constexpr int64_t kTextLookUs = 1'000;

// The text channel's ring of the real kernel, at the same place beside the
// mailbox; the mailbox itself follows the image, as the kernel's DAT does.
uint32_t MailboxAfter(size_t imageBytes) {
  const uint32_t box = static_cast<uint32_t>((kImageHubAddress + imageBytes + 3) / 4 * 4);
  return box + kernel::kTextRingOffset + kernel::kTextRingBytes <= kHubRamSize ? box : 0;
}

}  // namespace

uint32_t KernelSignature(uint32_t index) { return 0x4F034B00u | index; }

std::array<uint8_t, kCogDumpBytes> CogDump(Chip& chip, int cog) {
  std::array<uint8_t, kCogDumpBytes> bytes{};
  for (uint32_t a = 0; a < kCogLongs; ++a) {
    uint32_t v = chip.ReadSource(cog, a);
    for (uint32_t b = 0; b < 4; ++b) bytes[4 * a + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  return bytes;
}

KernelStandIn::KernelStandIn(StandInOptions options)
    : options_(options), line_(options.instant) {
  Load({}, 0, 0);
}

void KernelStandIn::Load(const std::vector<uint8_t>& image, uint32_t firstOrgOffset,
                        int64_t clockHz) {
  image_ = image;
  firstOrgOffset_ = std::min<uint32_t>(firstOrgOffset, static_cast<uint32_t>(image.size()));
  clockHz_ = clockHz > 0 ? std::min(clockHz, kMaxClockHz) : kDefaultClockHz;
  chip_.ResetStopped();
  chip_.SetExternal(~0u, options_.externalPins);
  Hub& hub = chip_.HubRef();
  hub.Clear();
  // The first long of a Spin binary is the clock frequency, which programs
  // read with "rdlong x, #0".
  hub.WriteLong(0, static_cast<uint32_t>(clockHz_));
  for (size_t i = 0; i < image_.size() && kImageHubAddress + i < kHubRamSize; ++i)
    hub.WriteByte(static_cast<uint32_t>(kImageHubAddress + i), image_[i]);
  mailbox_ = MailboxAfter(image_.size());
  line_.Clear();
  packetLength_ = 0;
  dataLong_ = 0;
  anchorUs_ = timeUs_;
  // Cog 0 waits for ever: WAITPEQ with mask 0 for its own nonzero long.
  std::array<uint32_t, kCogLongs> idle{};
  idle[0] = p8x32a::InstructionLong(p8x32a::kWaitpeq, p8x32a::kEffectI, p8x32a::kIfAlways, 0, 0);
  chip_.PlaceCog(0, idle, 0, 0);
  Restart();
}

void KernelStandIn::Restart() {
  std::array<uint32_t, kCogLongs> ram{};
  for (uint32_t i = 0; i < kCodeLongs; ++i) {
    uint8_t bytes[4] = {};
    for (uint32_t b = 0; b < 4; ++b) {
      size_t at = firstOrgOffset_ + 4 * i + b;
      if (at < image_.size()) bytes[b] = image_[at];
    }
    ram[i] = p8x32a::LittleEndianLong(bytes);
  }
  for (uint32_t i = 0; i < kKernelLongs; ++i) ram[i] = KernelSignature(i);
  if (mailbox_ != 0) ram[kernel::kBoxRegister] = mailbox_;
  chip_.PlaceCog(kStandInCog, ram, options_.par, kUserStart);
  chip_.Pause(kStandInCog);
  chip_.SetTrap(kStandInCog, 0);
  running_ = false;
  single_ = false;
}

void KernelStandIn::Receive(const uint8_t* data, int n) {
  for (int i = 0; i < n; ++i) HandleByte(data[i]);
}

// A packet is 0x05, a letter with bit 7 set and two value bytes. A second
// byte without bit 7 cannot belong to a packet, so it is taken afresh (it
// may start the next packet or be a raw byte); so is a byte after a longer
// quiet than a packet's bytes leave between them, as the real kernel takes
// it: the bytes of a packet cut short never combine with the next one.
void KernelStandIn::HandleByte(uint8_t byte) {
  if (packetLength_ > 0 && timeUs_ - lastByteUs_ > kPacketQuietUs) packetLength_ = 0;
  lastByteUs_ = timeUs_;
  if (packetLength_ == 1 && !(byte & kernel::kLetterBit)) packetLength_ = 0;
  if (packetLength_ == 0) {
    if (byte == kernel::kPacketStart) packet_[packetLength_++] = byte;
    else HandleRawByte(byte);
    return;
  }
  packet_[packetLength_++] = byte;
  if (packetLength_ < kernel::kPacketBytes) return;
  packetLength_ = 0;
  HandlePacket(static_cast<char>(packet_[1] & ~kernel::kLetterBit), packet_[2] | (uint32_t{packet_[3]} << 8));
}

void KernelStandIn::HandleRawByte(uint8_t byte) {
  if ((byte != kernel::kRawLoad && byte != kernel::kRawStop) || !running_) return;
  // Both raw bytes stop running code and leave the cog as it is; 0x00 is
  // followed by a p packet, which restarts it.
  chip_.Pause(kStandInCog);
  running_ = false;
  single_ = false;
}

void KernelStandIn::HandlePacket(char letter, uint32_t value) {
  if (letter == kernel::kStopCode) {
    Restart();
    return;
  }
  // A kernel busy with the user's code does not listen.
  if (running_) return;
  uint32_t address = value & p8x32a::kCogAddressMask;
  switch (letter) {
    case kernel::kPlantBreakpoint: chip_.WriteRegister(kStandInCog, address, kBreakInstruction); break;
    case kernel::kDumpCog: {
      auto dump = CogDump(chip_, kStandInCog);
      Send(dump.data(), kCogDumpBytes);
      break;
    }
    case kernel::kExecuteLong: StartSingle(dataLong_, address); break;
    case kernel::kHighHalf: dataLong_ = (dataLong_ & 0xFFFF) | (value << 16); break;
    case kernel::kInfo: SendLong(CodeAddress()); break;
    case kernel::kLowHalf: dataLong_ = (dataLong_ & 0xFFFF0000u) | value; break;
    case kernel::kDumpHub: {
      std::array<uint8_t, kHubPageBytes> page{};
      for (uint32_t i = 0; i < kHubPageBytes; ++i) page[i] = chip_.HubRef().ReadByte((value + i) & 0xFFFF);
      Send(page.data(), kHubPageBytes);
      break;
    }
    case kernel::kRunFrom: StartRun(address); break;
    case kernel::kStepAt: StartSingle(CogRef().Ram()[address], address); break;
    case kernel::kWriteLong: chip_.WriteRegister(kStandInCog, address, dataLong_); break;
    default: break;
  }
}

// Register 9 gets back the signature's long, which no breakpoint leaves
// there: a trap that finds it so came by a plain jump to cog address 0.
void KernelStandIn::StartRun(uint32_t address) {
  chip_.WriteRegister(kStandInCog, kernel::kReturnRegister, KernelSignature(kernel::kReturnRegister));
  chip_.Resume(kStandInCog, address);
  running_ = true;
  single_ = false;
  nextPinReportUs_ = timeUs_ + kPinReportUs;
}

void KernelStandIn::StartSingle(uint32_t instr, uint32_t address) {
  chip_.WriteRegister(kStandInCog, kernel::kReturnRegister, KernelSignature(kernel::kReturnRegister));
  chip_.Step(kStandInCog, instr, address);
  if (chip_.Run(kLongestStep) == RunStop::kStepDone) {
    EndRun(kStepReturn);
    return;
  }
  // A wait keeps the kernel busy until it is over.
  running_ = true;
  single_ = true;
  nextPinReportUs_ = timeUs_ + kPinReportUs;
}

// The text written until the break goes first, as from the real kernel.
void KernelStandIn::EndRun(uint32_t returnAddress, bool jumped) {
  running_ = false;
  single_ = false;
  chip_.Pause(kStandInCog);
  SendText();
  const Cog& cog = CogRef();
  uint32_t word = kernel::BreakWord(cog.Z(), cog.C(), returnAddress);
  if (jumped) word |= kernel::kJumpedToEntryBit;
  const uint8_t report[kernel::kBreakReportBytes] = {
      static_cast<uint8_t>(kernel::kBreakReportTag), static_cast<uint8_t>(kernel::kBreakReportTag >> 8),
      static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  Send(report, kernel::kBreakReportBytes);
}

// A trap at cog address 0: a breakpoint left its return address in
// register 9; else the code jumped there, which the real kernel tells apart
// only for a run (a stepped jump comes home as a finished step does).
void KernelStandIn::EndTrap() {
  const uint32_t r9 = CogRef().Ram()[kernel::kReturnRegister];
  if (r9 != KernelSignature(kernel::kReturnRegister)) {
    EndRun(r9);
  } else if (single_) {
    EndRun(kStepReturn);
  } else {
    EndRun(kernel::kJumpedReturnAddress, true);
  }
}

// Takes what the writers put into the ring since the last look.
std::string KernelStandIn::TakeText() {
  std::string text;
  if (mailbox_ == 0) return text;
  Hub& hub = chip_.HubRef();
  const uint32_t in = hub.ReadLong(mailbox_ + kernel::kTextInOffset) % kernel::kTextRingBytes;
  uint32_t out = hub.ReadLong(mailbox_ + kernel::kTextOutOffset) % kernel::kTextRingBytes;
  for (; out != in; out = (out + 1) % kernel::kTextRingBytes)
    text += static_cast<char>(hub.ReadByte(mailbox_ + kernel::kTextRingOffset + out));
  hub.WriteLong(mailbox_ + kernel::kTextOutOffset, out);
  return text;
}

// Text reports, two characters each (0 for none), as the real kernel sends.
void KernelStandIn::SendText() {
  const std::string text = TakeText();
  for (size_t i = 0; i < text.size(); i += 2) {
    const uint8_t report[kernel::kTextReportBytes] = {
        static_cast<uint8_t>(kernel::kTextReportTag), static_cast<uint8_t>(kernel::kTextReportTag >> 8),
        static_cast<uint8_t>(text[i]), static_cast<uint8_t>(i + 1 < text.size() ? text[i + 1] : 0)};
    Send(report, kernel::kTextReportBytes);
  }
}

void KernelStandIn::SendLong(uint32_t value) {
  uint8_t bytes[4];
  for (int b = 0; b < 4; ++b) bytes[b] = static_cast<uint8_t>(value >> (8 * b));
  Send(bytes, 4);
}

void KernelStandIn::SendPinReport() {
  const uint8_t tag[4] = {static_cast<uint8_t>(kernel::kPinReportTag), static_cast<uint8_t>(kernel::kPinReportTag >> 8),
                         0x00, 0x00};
  Send(tag, 4);
  SendLong(chip_.Pins());
}

uint64_t KernelStandIn::CyclesAt(int64_t us) const {
  auto dt = static_cast<uint64_t>(std::max<int64_t>(0, us - anchorUs_));
  auto hz = static_cast<uint64_t>(clockHz_);
  return dt / 1'000'000 * hz + dt % 1'000'000 * hz / 1'000'000;
}

int64_t KernelStandIn::TimeOfCycle(uint64_t cycle) const {
  auto hz = static_cast<uint64_t>(clockHz_);
  uint64_t us = cycle / hz * 1'000'000 + (cycle % hz) * 1'000'000 / hz;
  return anchorUs_ + static_cast<int64_t>(us);
}

// Runs the chip from timeUs_ towards endUs a slice at a time; a trap into the
// kernel ends the run early, at the time the trap happened. False when the
// caller's time ran out first.
bool KernelStandIn::RunTo(int64_t endUs, const TimeLeft& timeLeft) {
  const uint64_t goal = options_.fast ? chip_.Clock() + kFastBurst : std::max(CyclesAt(endUs), chip_.Clock());
  while (chip_.Clock() < goal) {
    if (!timeLeft()) return false;
    const RunStop stop = chip_.RunUntil(std::min(goal, chip_.Clock() + kSliceClocks));
    if (running_ && (stop == RunStop::kStepDone || stop == RunStop::kTrap)) {
      if (!options_.fast) timeUs_ = std::clamp(TimeOfCycle(chip_.Clock()), timeUs_, endUs);
      if (stop == RunStop::kStepDone) EndRun(kStepReturn);
      else EndTrap();
      return true;
    }
    // A reboot means nothing to a single cog: the time is simply used up.
    if (stop != RunStop::kClock) break;
  }
  timeUs_ = endUs;
  if (running_) SendText();
  return true;
}

// The chip's clock now stands for nowUs: the time it did not run is skipped.
// A pin report that fell due meanwhile goes out now.
void KernelStandIn::FallBehind(int64_t nowUs) {
  if (!options_.fast) anchorUs_ += nowUs - TimeOfCycle(chip_.Clock());
  timeUs_ = nowUs;
  if (running_ && nextPinReportUs_ <= nowUs) {
    SendPinReport();
    nextPinReportUs_ = nowUs + kPinReportUs;
  }
}

void KernelStandIn::AdvanceTo(int64_t nowUs) {
  AdvanceWithin(nowUs, [] { return true; });
}

void KernelStandIn::AdvanceWithin(int64_t nowUs, const TimeLeft& timeLeft) {
  while (timeUs_ < nowUs) {
    // Unpaced, the chip stands still while the kernel waits for the PC.
    if (!running_ && options_.fast) {
      timeUs_ = nowUs;
      return;
    }
    if (!RunTo(running_ ? std::min({nowUs, nextPinReportUs_, timeUs_ + kTextLookUs}) : nowUs, timeLeft)) {
      FallBehind(nowUs);
      return;
    }
    if (running_ && timeUs_ >= nextPinReportUs_) {
      SendPinReport();
      nextPinReportUs_ += kPinReportUs;
    }
  }
}

void KernelStandIn::RunFrom(uint32_t address, uint64_t clocks,
                            const std::function<void(const std::string&)>& onText) {
  chip_.Resume(kStandInCog, address);
  for (uint64_t left = clocks; left > 0;) {
    const uint64_t slice = std::min(left, kSliceClocks);
    const RunStop stop = chip_.Run(slice);
    left -= slice;
    const std::string text = TakeText();
    if (onText && !text.empty()) onText(text);
    if (stop == RunStop::kTrap) break;
  }
  chip_.Pause(kStandInCog);
}

}  // namespace owlet::sim
