// The loader's conversation with whatever answers on the line: the chip's
// side is the input, bytes that arrive at times the input chooses, on a
// port whose modem line and writes may fail. Whatever comes, the load ends
// within its time limits, and says what went wrong exactly when it failed.
//
// Input:
//   1 byte   bits 0-1 the action (find, RAM, EEPROM and run, EEPROM and
//            stop), bit 2 the reset line on RTS, bit 3 the port has no such
//            line, bit 4 the port takes only part of each write
//   then, until the input ends, pairs of
//   1 byte   the time in milliseconds after the byte before (the first:
//            after the loader's first write)
//   1 byte   the byte the chip sends

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "core/virtual_clock.h"
#include "tests/fuzz/fuzz_check.h"
#include "toolchain/image/program_image.h"
#include "toolchain/loader/chip_loader.h"

using namespace owlet;

namespace {

// The longest a load may take: its reset, the line's time for a small
// image and every answer's limit, with room.
constexpr int64_t kLongestLoadUs = 60'000'000;

class ScriptedChip : public SerialPort {
public:
  ScriptedChip(const uint8_t* data, size_t size, Clock& clock, uint8_t flags) : clock_(clock), flags_(flags) {
    int64_t at = 0;
    for (size_t k = 0; k + 1 < size; k += 2) {
      at += int64_t{data[k]} * 1000;
      script_.push_back({at, data[k + 1]});
    }
  }
  int BytesAvailable() override {
    int n = 0;
    for (const auto& [at, byte] : script_) n += started_ && firstWriteUs_ + at <= clock_.NowUs() ? 1 : 0;
    return n;
  }
  int Read(uint8_t* buffer, int n) override {
    int got = 0;
    while (got < n && got < BytesAvailable() && !script_.empty()) {
      buffer[got++] = script_.front().second;
      script_.pop_front();
    }
    return got;
  }
  int Write(const uint8_t* /*data*/, int n) override {
    if (!started_) firstWriteUs_ = clock_.NowUs();
    started_ = true;
    return (flags_ & 0x10) && n > 1 ? n / 2 : n;
  }
  bool SetModemLine(ModemLine /*line*/, bool /*asserted*/) override { return (flags_ & 0x08) == 0; }

private:
  Clock& clock_;
  uint8_t flags_;
  std::deque<std::pair<int64_t, uint8_t>> script_;
  bool started_ = false;
  int64_t firstWriteUs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  VirtualClock clock;
  ScriptedChip port(data + 1, size - 1, clock, flags);
  std::vector<uint8_t> image(64, 0);
  image[6] = static_cast<uint8_t>(image::kProgramBase);
  image::SealChecksum(image);
  loader::LoadRequest request;
  request.action = static_cast<loader::LoadAction>(flags & 3);
  request.image = image;
  request.resetLine = (flags & 0x04) ? ModemLine::kRts : ModemLine::kDtr;
  const loader::LoadResult result = loader::LoadChip(port, clock, request);
  fuzz::Require(clock.NowUs() < kLongestLoadUs, "the load ends within its time limits");
  fuzz::Require((result.failure == loader::LoadFailure::kNone) == result.message.empty(),
                "a message exactly when the load failed");
  fuzz::Require(result.version >= 0 && result.version <= 255, "the version is a byte");
  return 0;
}
