/*
 * Boots a program on the virtual chip and plays the PC's end of its serial line. A DAT source goes
 * through the assembler and the debug image builder, a Spin program through the compiler, and both
 * end in Boot. Requests are only handed to the board; Await then runs it in short slices and
 * gathers the answer, so each request needs an Await or Collect after it. Dump and Break do both
 * steps themselves.
 */
#include "tests/kernel/kernel_board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "toolchain/image/program_image.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/pasm/pasm.h"
#include "toolchain/spin/spin.h"

namespace owlet::sim::test {

namespace {

// How often the line is looked at while the chip runs.
constexpr double kSliceMs = 0.05;

std::string FileText(const std::string& source) {
  std::filesystem::path path = source;
  // A bare file name means a kernel fixture; a name with a folder is used as it stands.
  if (!path.has_parent_path()) path = std::filesystem::path(OWLET_FIXTURES) / "kernel" / source;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string StubDat() {
  const std::string stub = FileText(std::string(OWLET_KERNEL) + "/owlet_stub.spin");
  // The + 1 drops the newline before DAT, so the text begins with the block's own line and runs to
  // the end of the file.
  return stub.substr(stub.find("\nDAT\n") + 1);
}

std::string StubbedSource(const std::string& con, const std::string& code) {
  return "CON\n" + con + "\n\n" + StubDat() + code;
}

// Drives P31 low over a span of clocks, while the PC's transmitter is idle.
class KernelBoard::LowPulse : public PinDevice {
public:
  LowPulse(Chip& chip, uint64_t from, uint64_t to) : chip_(chip), from_(from), to_(to) { chip_.Attach(this); }
  ~LowPulse() override { chip_.Detach(this); }
  LowPulse(const LowPulse&) = delete;
  LowPulse& operator=(const LowPulse&) = delete;

  // The chip is given from_ first, to_ while the line is low, and kNever once the second Act has
  // released it.
  uint64_t NextAct() const override { return !low_ && !done_ ? from_ : low_ ? to_ : kNever; }
  void Act(Chip& chip, uint64_t /*clock*/) override {
    low_ = !low_;
    done_ = !low_;
    chip.SetExternal(1u << 31, low_ ? 0 : 1u << 31);
  }

private:
  Chip& chip_;
  uint64_t from_;
  uint64_t to_;
  bool low_ = false;
  bool done_ = false;
};

KernelBoard::KernelBoard(const std::string& source, uint32_t par) : KernelBoard(SourceText{FileText(source)}, par) {}

KernelBoard::KernelBoard(const SourceText& source, uint32_t par, uint32_t baud) {
  const pasm::Program program = pasm::Assemble(source.text);
  EXPECT_TRUE(program.ok()) << pasm::FormatErrors(program, "source");
  std::string error;
  std::optional<std::vector<uint8_t>> image = image::BuildDebugImage(program, par, error);
  EXPECT_TRUE(image) << error;
  // With firstOrgOffset 0 this is 0x18, the address the kernel's i command reports. A Spin program
  // leaves codeAddress_ at 0.
  codeAddress_ = 0x18 + program.firstOrgOffset;
  Boot(image.value_or(std::vector<uint8_t>{}), baud);
}

KernelBoard::KernelBoard(const SpinProgram& program) : debugged_(2) {
  const spin::ObjectFinder find = [](const std::string& object, const std::string&, spin::SourceFile& file,
                                     std::string&) {
    file = {object, object + ".spin", FileText(std::string(OWLET_KERNEL) + "/" + object + ".spin")};
    return !file.bytes.empty();
  };
  const spin::Compiled compiled =
      spin::CompileProgram({"top", "top.spin", program.text}, find);
  EXPECT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  Boot(compiled.binary, kDefaultBaud);
}

// Defined here because LowPulse is complete only in this file. pulse_ is declared after chip_ and
// so destroyed before it, which lets the pulse detach from a live chip.
KernelBoard::~KernelBoard() = default;

void KernelBoard::Boot(const std::vector<uint8_t>& image, uint32_t baud) {
  std::string error;
  std::optional<image::ProgramImage> checked = image::CheckProgramImage(image, image::ImageKind::kBinary, error);
  EXPECT_TRUE(checked) << error;
  BoardOptions options;
  options.baud = baud;
  board_ = std::make_unique<Board>(chip_, checked.value_or(image::ProgramImage{}), options);
  // The interpreter starts, runs the launcher; the monitor starts the cog.
  board_->RunFor(MsClocks(2));
}

void KernelBoard::HoldLow(uint64_t clocks) {
  pulse_ = std::make_unique<LowPulse>(chip_, chip_.Clock(), chip_.Clock() + clocks);
  chip_.Reschedule();
}

uint64_t KernelBoard::MsClocks(double ms) const {
  // At 80 MHz, 0.05 ms gives 4000 clocks; a fraction of a clock is cut off.
  return static_cast<uint64_t>(ms * static_cast<double>(chip_.ClockHz()) / 1000.0);
}

void KernelBoard::Send(const std::vector<uint8_t>& bytes) {
  board_->Receive(bytes.data(), static_cast<int>(bytes.size()));
}

void KernelBoard::Command(char letter, uint32_t value) {
  // The value goes out low byte first and loses anything above 16 bits: m with 0xFF00 is sent as
  // 05 ED 00 FF.
  Send({0x05, static_cast<uint8_t>(letter | 0x80), static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

void KernelBoard::WriteLong(uint32_t address, uint32_t value) {
  // l and h each set one half of the data long and w stores it, so w must come last. For
  // 0x1234ABCD, l carries ABCD and h carries 1234.
  Command('l', value & 0xFFFF);
  Command('h', value >> 16);
  Command('w', address);
}

Reply KernelBoard::Await(size_t count, double ms) {
  Reply reply;
  const uint64_t start = board_->Elapsed();
  const uint64_t end = start + MsClocks(ms);
  uint8_t buffer[4096];
  while (reply.bytes.size() < count && board_->Elapsed() < end) {
    // Bytes are looked for once per slice, so lastMs can be up to a slice late, and the reply may
    // hold more than count bytes. It stays 0 when nothing comes.
    board_->RunFor(MsClocks(kSliceMs));
    const int n = board_->Take(buffer, sizeof buffer);
    if (n <= 0) continue;
    reply.bytes.insert(reply.bytes.end(), buffer, buffer + n);
    reply.lastMs = static_cast<double>(board_->Elapsed() - start) * 1000.0 / static_cast<double>(chip_.ClockHz());
  }
  return reply;
}

// No reply reaches SIZE_MAX bytes, so the full time runs.
Reply KernelBoard::Collect(double ms) { return Await(SIZE_MAX, ms); }

std::vector<uint32_t> KernelBoard::Dump() {
  Command('d', 0);
  const Reply reply = Await(2048, 250);
  if (reply.bytes.size() < 2048) return {};
  std::vector<uint32_t> cog(512);
  for (size_t a = 0; a < cog.size(); ++a) cog[a] = LongAt(reply.bytes, 4 * a);
  return cog;
}

int KernelBoard::Break(char letter, uint32_t value, double ms) {
  Command(letter, value);
  const Reply reply = Await(4, ms);
  // A reply of any other length or tag gives -1, which no 16-bit word can equal.
  if (reply.bytes.size() != 4 || (reply.bytes[0] | reply.bytes[1] << 8) != p8x32a::kernel::kBreakReportTag) return -1;
  return reply.bytes[2] | reply.bytes[3] << 8;
}

BreakWord Decode(int word) {
  namespace kernel = p8x32a::kernel;
  // A -1 from Break would decode like a real word, so callers test for it first.
  const auto w = static_cast<uint32_t>(word);
  return {kernel::BreakZ(w), kernel::BreakC(w), kernel::BreakReturnAddress(w)};
}

uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at) {
  // The cast keeps a top byte of 0x80 or more from being shifted into an int's sign bit. The
  // caller ensures that four bytes exist from at.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace owlet::sim::test
