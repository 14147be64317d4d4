// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/conversation.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "sim/board/uart.h"
#include "sim/board/uart_device.h"
#include "tests/system/cosim/chip_pair.h"

namespace owlet::cosim {

std::vector<uint8_t> Packet(char letter, uint32_t value) {
  return {0x05, static_cast<uint8_t>(static_cast<uint8_t>(letter) | 0x80), static_cast<uint8_t>(value & 0xFF),
          static_cast<uint8_t>((value >> 8) & 0xFF)};
}

Exchange Command(char letter, uint32_t value, size_t answerBytes, double withinMs) {
  char what[16];
  std::snprintf(what, sizeof what, "%c $%03X", letter, value & 0xFFFF);
  return {what, Packet(letter, value), answerBytes, withinMs};
}

Exchange Raw(uint8_t byte) {
  char what[16];
  std::snprintf(what, sizeof what, "raw $%02X", byte);
  return {what, {byte}, 0, 0};
}

namespace {

// The PC sends its next packet this many bit times after an answer's last
// byte.
constexpr int kGapBits = 20;

// Both chips in one conversation, the Verilog ahead, the virtual chip brought up
// to it at every checkpoint.
class Conversation {
public:
  Conversation(const RomImage& rom, const ConversationStart& start, uint64_t checkpointClocks)
      : start_(start),
        checkpointClocks_(checkpointClocks),
        chips_(rom, start.boot, start.xinHz),
        verilogTap_(sim::kChipTransmitPin, chips_.initial, start.boot.serialClockHz),
        simTap_(sim::kChipTransmitPin, chips_.initial, start.boot.serialClockHz) {}

  ChipPair& Chips() { return chips_; }
  uint64_t Now() const { return chips_.verilog.Clock(); }
  const std::vector<SerialByte>& VerilogBytes() const { return verilogTap_.Bytes(); }
  uint64_t MsClocks(double ms) const {
    return static_cast<uint64_t>(ms * static_cast<double>(start_.boot.serialClockHz) / 1000.0);
  }
  uint64_t BitClocks(int bits) const { return sim::BitTiming{start_.boot.serialClockHz}.Begin(bits); }

  // Steps the Verilog up to `until`, or until `done()` holds after a clock;
  // false once a checkpoint finds the chips apart.
  template <typename Done>
  bool Advance(uint64_t until, Done done) {
    while (Now() < until) {
      chips_.StepVerilog();
      verilogTap_.Follow(chips_.changes, Now());
      if (Now() % checkpointClocks_ == 0 && !Checkpoint()) return false;
      if (done()) break;
    }
    return Checkpoint();
  }
  bool Advance(uint64_t until) {
    return Advance(until, [] { return false; });
  }

  // The virtual chip up to the Verilog's clock, and the two compared: what P30
  // sent, the record of pin changes, the pins and hub RAM.
  bool Checkpoint() {
    if (suspect_) return false;
    chips_.RunEngine(Now());
    simTap_.Follow(chips_.sim.PinChanges(), Now());
    uint64_t clock = Now();
    serialDifference_ = SerialDifference();
    if (serialDifference_ || PinChangeDifference(chips_.changes, chips_.sim.PinChanges(), clock) ||
        StateDifference(chips_.verilog, chips_.sim))
      suspect_ = Now();
    return !suspect_;
  }

  // Finds the first clock at which the chips differ, replaying the
  // conversation's bytes clock by clock up to the checkpoint that saw it.
  void FindDifference(const RomImage& rom, CosimResult& result) const {
    ChipPair replay(rom, start_.boot, start_.xinHz);
    for (const SerialSend& send : chips_.Sent()) replay.Send(send.clock, send.bytes);
    const bool same = CompareEveryClock(replay, *suspect_, result);
    if (same) Differ(result, *suspect_, serialDifference_.value_or("the chips differ at a checkpoint but not clock by clock"));
    else if (serialDifference_) result.difference += " (" + *serialDifference_ + ")";
  }
  bool Apart() const { return suspect_.has_value(); }

private:
  // The first byte on P30 that is not the same in both, with its clock.
  std::optional<std::string> SerialDifference() const {
    const auto& v = verilogTap_.Bytes();
    const auto& e = simTap_.Bytes();
    size_t k = 0;
    while (k < v.size() && k < e.size() && v[k] == e[k]) ++k;
    if (k == v.size() && k == e.size()) return std::nullopt;
    auto side = [k](const std::vector<SerialByte>& bytes) {
      return k < bytes.size() ? Hex(bytes[k].value, 2) + " by clock " + std::to_string(bytes[k].clock) : "nothing";
    };
    return "P30's byte " + std::to_string(k) + ": Verilog " + side(v) + ", virtual chip " + side(e);
  }

  const ConversationStart& start_;
  uint64_t checkpointClocks_;
  ChipPair chips_;
  SerialTap verilogTap_;
  SerialTap simTap_;
  std::optional<uint64_t> suspect_;
  std::optional<std::string> serialDifference_;
};

}  // namespace

ConversationResult Converse(const ConversationStart& start, const std::vector<Exchange>& exchanges,
                            uint64_t checkpointClocks) {
  ConversationResult result;
  RomImage rom;
  rom.PutBooter(start.boot.cog0);
  Conversation talk(rom, start, checkpointClocks);
  uint64_t lineFree = 0;  // when the PC's last byte is through
  bool going = talk.Advance(start.listenAt);
  for (const Exchange& exchange : exchanges) {
    if (!going) break;
    Answer answer{talk.Now(), {}};
    talk.Chips().Send(answer.sent, exchange.send);
    lineFree = std::max(lineFree, answer.sent) + talk.BitClocks(10) * exchange.send.size();
    const size_t before = talk.VerilogBytes().size();
    const size_t whole = before + exchange.answerBytes;
    if (exchange.answerBytes > 0) {
      going = talk.Advance(answer.sent + talk.MsClocks(exchange.withinMs),
                           [&] { return talk.VerilogBytes().size() >= whole; });
      const auto& bytes = talk.VerilogBytes();
      answer.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(before),
                          bytes.begin() + static_cast<std::ptrdiff_t>(std::min(whole, bytes.size())));
      if (going && answer.bytes.size() < exchange.answerBytes) {
        char text[160];
        std::snprintf(text, sizeof text, "the answer to %s was not whole within %g ms: %zu of %zu bytes by clock %llu",
                      exchange.what.c_str(), exchange.withinMs, answer.bytes.size(), exchange.answerBytes,
                      static_cast<unsigned long long>(talk.Now()));
        result.failure = text;
        going = false;
      }
      if (going) going = talk.Advance(talk.Now() + talk.BitClocks(kGapBits));
    }
    result.answers.push_back(std::move(answer));
  }
  if (going) going = talk.Advance(std::max(talk.Now(), lineFree) + talk.BitClocks(kGapBits));
  if (going) {
    // Cog RAM where both show the same instant of it.
    const CogRams settled = CogRamsOf(talk.Chips().verilog);
    going = talk.Advance(talk.Now() + kSettledClocks);
    if (going) {
      if (auto d = CogRamDifference(talk.Chips().verilog, talk.Chips().sim, settled))
        Differ(result.cosim, talk.Now(), *d);
    }
  }
  if (talk.Apart()) talk.FindDifference(rom, result.cosim);
  result.clocks = talk.Now();
  result.cosim.serial.clear();
  for (const SerialByte& b : talk.VerilogBytes()) result.cosim.serial.push_back(b.value);
  result.cosim.pinChanges = talk.Chips().changes.size();
  return result;
}

}  // namespace owlet::cosim
