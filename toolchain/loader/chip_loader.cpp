#include "toolchain/loader/chip_loader.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "p8x32a/memory.h"
#include "toolchain/image/program_image.h"
#include "toolchain/loader/booter_protocol.h"

namespace owlet::loader {

namespace {

// The reset line is dropped this long, then raised; the chip's booter is
// listening well before this much time after it and still, for at least
// 150 ms at the fastest RCFAST, when the host begins.
constexpr int kResetPulseMs = 20;
constexpr int kBootWaitMs = 100;
// The host writes at most this far ahead of the line, so what it has sent
// is on the wire soon (the progress is true, and no flood is left behind
// when the chip stops answering). Its clock bytes go this far ahead.
constexpr int64_t kWriteAheadUs = 40'000;
constexpr int64_t kClockAheadUs = 4'000;
// A port that takes nothing of a write this long has stopped.
constexpr int64_t kWriteStallUs = 1'000'000;
// How long each answer may take beyond the line's time for what was sent:
// an adapter's latency, the booter's own work at the slowest RCFAST (8 MHz:
// the checksum of hub RAM 0.15 s, the EEPROM's 512 pages 4.4 s, reading it
// back 1.8 s), and room to spare.
constexpr int64_t kHandshakeLimitUs = 500'000;
constexpr int64_t kChecksumLimitUs = 1'500'000;
constexpr int64_t kProgramLimitUs = 12'000'000;
constexpr int64_t kVerifyLimitUs = 6'000'000;
constexpr int kAnswerBits = kHandshakeBits + kVersionBits;
// The booter's own work at 12 MHz: the checksum of hub RAM, and programming
// the EEPROM's 512 pages and reading them back.
constexpr int64_t kChecksumWorkUs = 100'000;
constexpr int64_t kEepromWorkUs = 5'300'000;

struct Answer {
  int64_t limitUs;
  const char* step;
  const char* stopped;  // when it never comes
  LoadFailure failure;  // when it says no
  const char* refused;
};
constexpr Answer kAnswers[] = {
    {kChecksumLimitUs, "checking", "after the image (no checksum answer)", LoadFailure::kChecksum,
     "the chip refused the image: its checksum is wrong (a damaged file, or not a program image)"},
    {kProgramLimitUs, "programming the EEPROM", "while it programmed the EEPROM", LoadFailure::kEepromProgram,
     "the EEPROM did not take the program (no EEPROM answered on P28/P29)"},
    {kVerifyLimitUs, "verifying the EEPROM", "while it verified the EEPROM", LoadFailure::kEepromVerify,
     "the EEPROM did not verify: it does not hold what was programmed (is it write-protected?)"},
};
constexpr size_t kWriteChunk = 256;

bool ChipAnswer(uint8_t byte) { return byte == kAnswerZero || byte == kAnswerOne; }

// What goes into hub RAM. An EEPROM image that holds nothing beyond its
// program but what the booter writes there itself (zeros and the stack
// markers) is sent up to its variables only: the booter fills the rest.
std::span<const uint8_t> ImageToSend(std::span<const uint8_t> image) {
  if (image.size() != p8x32a::kHubRamBytes) return image;
  const uint16_t vbase = image::ReadImageHeader(image).vbase;
  if (vbase < image::kImageHeaderBytes || vbase % p8x32a::kLongBytes != 0 || vbase > image.size()) return image;
  const std::span<const uint8_t> program = image.first(vbase);
  const std::vector<uint8_t> downloaded = image::DownloadedHubRam(program);
  return std::equal(downloaded.begin(), downloaded.end(), image.begin()) ? program : image;
}

uint32_t LittleLong(std::span<const uint8_t> bytes, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < p8x32a::kLongBytes; ++k)
    value |= static_cast<uint32_t>(at + k < bytes.size() ? bytes[at + k] : 0) << (8 * k);
  return value;
}

BooterCommand CommandOf(LoadAction action) {
  switch (action) {
    case LoadAction::kFind: return BooterCommand::kShutdown;
    case LoadAction::kRam: return BooterCommand::kLoadRun;
    case LoadAction::kEepromRun: return BooterCommand::kProgramRun;
    case LoadAction::kEepromStop: return BooterCommand::kProgramStop;
  }
  return BooterCommand::kShutdown;
}

// The calibration, the host's handshake bits and the clocks for the
// booter's handshake and version.
std::vector<uint8_t> HandshakeBytes() {
  std::vector<uint8_t> bytes{kClockByte};
  Lfsr lfsr;
  BitEncoder bits;
  for (int k = 0; k < kHandshakeBits; ++k) bits.Add(lfsr.Next());
  const std::vector<uint8_t> frames = bits.Take();
  bytes.insert(bytes.end(), frames.begin(), frames.end());
  bytes.insert(bytes.end(), kAnswerBits, kClockByte);
  return bytes;
}

std::vector<uint8_t> CommandBytes(BooterCommand command, std::span<const uint8_t> image) {
  BitEncoder bits;
  bits.AddLong(static_cast<uint32_t>(command));
  if (command == BooterCommand::kShutdown) return bits.Take();
  const size_t longs = (image.size() + p8x32a::kLongBytes - 1) / p8x32a::kLongBytes;
  bits.AddLong(static_cast<uint32_t>(longs));
  for (size_t k = 0; k < longs; ++k) bits.AddLong(LittleLong(image, k * p8x32a::kLongBytes));
  return bits.Take();
}

class Conversation {
public:
  Conversation(SerialPort& port, Clock& clock, const LoadRequest& request, const ProgressListener& progress)
      : port_(port), clock_(clock), request_(request), progress_(progress) {}

  LoadResult Run();

private:
  LoadResult Fail(LoadFailure failure, std::string message) const { return {failure, version_, std::move(message)}; }
  bool Reset();
  LoadResult Handshake();
  LoadResult Await(uint8_t& answer, int64_t limitUs, std::string_view step, const char* stopped);
  bool Send(std::span<const uint8_t> bytes, std::string_view step);
  bool Put(std::span<const uint8_t> bytes);
  void Pause();
  void Drain();
  int64_t ByteUs(size_t n) const { return static_cast<int64_t>(n) * kFrameBits * 1'000'000 / request_.baud; }
  void Tell(std::string_view step, size_t done, size_t total) const {
    if (progress_) progress_({step, done, total});
  }

  SerialPort& port_;
  Clock& clock_;
  const LoadRequest& request_;
  const ProgressListener& progress_;
  int64_t lineFreeUs_ = 0;  // when the line has sent all that was written
  int version_ = 0;
};

LoadResult Conversation::Run() {
  const BooterCommand command = CommandOf(request_.action);
  const std::span<const uint8_t> image = ImageToSend(request_.image);
  if (command != BooterCommand::kShutdown && (image.empty() || image.size() > p8x32a::kHubRamBytes))
    return Fail(LoadFailure::kImage, image.empty() ? "the image is empty" : "the image is larger than hub RAM (32 KB)");
  if (!Reset()) {
    return Fail(LoadFailure::kPort, request_.resetLine == ModemLine::kDtr ? "the port cannot drive its DTR line"
                                                                          : "the port cannot drive its RTS line");
  }
  if (LoadResult shake = Handshake(); shake.failure != LoadFailure::kNone) return shake;
  if (!Send(CommandBytes(command, image), "loading"))
    return Fail(LoadFailure::kStopped, "the chip stopped answering: the port takes no more data");
  if (command == BooterCommand::kShutdown) return {LoadFailure::kNone, version_, ""};

  // The booter's answers, each $FE when all went well: the checksum, then
  // for the EEPROM its programming and its verify.
  const size_t answers = command == BooterCommand::kLoadRun ? 1 : std::size(kAnswers);
  for (size_t k = 0; k < answers; ++k) {
    const Answer& a = kAnswers[k];
    uint8_t answer = 0;
    if (LoadResult r = Await(answer, a.limitUs, a.step, a.stopped); r.failure != LoadFailure::kNone) return r;
    if (answer != kAnswerZero) return Fail(a.failure, a.refused);
  }
  return {LoadFailure::kNone, version_, ""};
}

// The line's edge that resets the chip, after what was written has gone.
bool Conversation::Reset() {
  Tell("resetting", 0, 0);
  Drain();
  if (!port_.SetModemLine(request_.resetLine, false)) return false;
  clock_.SleepMs(kResetPulseMs);
  if (!port_.SetModemLine(request_.resetLine, true)) return false;
  clock_.SleepMs(kBootWaitMs);
  Drain();  // what the program sent before the reset
  lineFreeUs_ = clock_.NowUs();
  return true;
}

LoadResult Conversation::Handshake() {
  const std::vector<uint8_t> bytes = HandshakeBytes();
  if (!Send(bytes, "finding the chip")) return Fail(LoadFailure::kPort, "the port takes no data");
  std::vector<uint8_t> answers;
  const int64_t deadline = lineFreeUs_ + kHandshakeLimitUs;
  while (answers.size() < kAnswerBits && clock_.NowUs() < deadline) {
    uint8_t buffer[kAnswerBits];
    const int available = std::min<int>(port_.BytesAvailable(), kAnswerBits - static_cast<int>(answers.size()));
    const int n = available > 0 ? port_.Read(buffer, available) : 0;
    answers.insert(answers.end(), buffer, buffer + std::max(n, 0));
    if (n <= 0) clock_.SleepMs(1);
  }
  if (answers.empty())
    return Fail(LoadFailure::kNoChip, "no chip answered: nothing came back after the reset (is the board powered "
                                      "and on this port, and is its reset wired to " +
                                          std::string(request_.resetLine == ModemLine::kDtr ? "DTR" : "RTS") + "?)");
  Lfsr lfsr;
  for (int k = 0; k < kHandshakeBits; ++k) lfsr.Next();  // the host's
  for (size_t k = 0; k < answers.size(); ++k) {
    const bool expected = lfsr.Next();
    if (k < kHandshakeBits && answers[k] == (expected ? kAnswerOne : kAnswerZero)) continue;
    if (k >= kHandshakeBits && ChipAnswer(answers[k])) continue;
    return Fail(LoadFailure::kHandshake, "the handshake failed: something answered, but not a Propeller's booter");
  }
  if (answers.size() < kAnswerBits)
    return Fail(LoadFailure::kStopped, "the chip stopped answering during the handshake");
  for (int k = 0; k < kVersionBits; ++k)
    if (answers[kHandshakeBits + k] == kAnswerOne) version_ |= 1 << k;
  return {LoadFailure::kNone, version_, ""};
}

// One answer of the booter, clocked by $F9 bytes until it comes.
LoadResult Conversation::Await(uint8_t& answer, int64_t limitUs, std::string_view step, const char* stopped) {
  Tell(step, 0, 0);
  const int64_t deadline = std::max(lineFreeUs_, clock_.NowUs()) + limitUs;
  const std::vector<uint8_t> clocks(static_cast<size_t>(kClockAheadUs * request_.baud / (kFrameBits * 1'000'000)) + 1,
                                    kClockByte);
  while (clock_.NowUs() < deadline) {
    if (port_.BytesAvailable() > 0 && port_.Read(&answer, 1) == 1) {
      if (ChipAnswer(answer)) return {LoadFailure::kNone, version_, ""};
      continue;
    }
    if (lineFreeUs_ - clock_.NowUs() < kClockAheadUs / 2 && !Put(clocks))
      return Fail(LoadFailure::kStopped,
                  std::string("the chip stopped answering ") + stopped + ": the port takes no more data");
    clock_.SleepMs(1);
  }
  return Fail(LoadFailure::kStopped, std::string("the chip stopped answering ") + stopped);
}

// Writes in pieces no further ahead of the line than kWriteAheadUs.
bool Conversation::Send(std::span<const uint8_t> bytes, std::string_view step) {
  for (size_t done = 0; done < bytes.size();) {
    while (lineFreeUs_ - clock_.NowUs() > kWriteAheadUs) Pause();
    const size_t n = std::min(kWriteChunk, bytes.size() - done);
    if (!Put(bytes.subspan(done, n))) return false;
    done += n;
    Tell(step, done, bytes.size());
  }
  return true;
}

// A port whose buffer is full takes part of a write, or none; the rest
// follows as the line drains, until nothing has been taken for a while.
bool Conversation::Put(std::span<const uint8_t> bytes) {
  int64_t lastTakenUs = clock_.NowUs();
  for (size_t done = 0; done < bytes.size();) {
    const int64_t now = clock_.NowUs();
    const int taken = port_.Write(bytes.data() + done, static_cast<int>(bytes.size() - done));
    if (taken > 0) {
      lineFreeUs_ = std::max(lineFreeUs_, now) + ByteUs(static_cast<size_t>(taken));
      done += static_cast<size_t>(taken);
      lastTakenUs = now;
      continue;
    }
    if (now - lastTakenUs > kWriteStallUs) return false;
    Pause();
  }
  return true;
}

// A millisecond, the port asked meanwhile (a simulated line runs on).
void Conversation::Pause() {
  clock_.SleepMs(1);
  port_.BytesAvailable();
}

void Conversation::Drain() {
  uint8_t buffer[256];
  for (int n; (n = std::min<int>(port_.BytesAvailable(), sizeof buffer)) > 0;) port_.Read(buffer, n);
}

}  // namespace

LoadResult LoadChip(SerialPort& port, Clock& clock, const LoadRequest& request, const ProgressListener& progress) {
  return Conversation(port, clock, request, progress).Run();
}

std::vector<uint8_t> BooterBytes(const LoadRequest& request) {
  std::vector<uint8_t> bytes = HandshakeBytes();
  const std::vector<uint8_t> command = CommandBytes(CommandOf(request.action), ImageToSend(request.image));
  bytes.insert(bytes.end(), command.begin(), command.end());
  return bytes;
}

int64_t LineTimeUs(const LoadRequest& request) {
  return static_cast<int64_t>(BooterBytes(request).size()) * kFrameBits * 1'000'000 / request.baud;
}

int64_t LoadTimeUs(const LoadRequest& request) {
  int64_t us = int64_t{kResetPulseMs + kBootWaitMs} * 1000 + LineTimeUs(request);
  if (request.action != LoadAction::kFind) us += kChecksumWorkUs;
  if (request.action == LoadAction::kEepromRun || request.action == LoadAction::kEepromStop) us += kEepromWorkUs;
  return us;
}

}  // namespace owlet::loader
