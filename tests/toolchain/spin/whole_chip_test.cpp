// The programs of examples/hardware, compiled with the debug kernel's
// object, booted on the whole virtual chip through the ROM's interpreter:
// the kernel answers on P30/P31, and once the debugger runs the cog the
// program does what it says on the LEDs P16..P23.

#include <gtest/gtest.h>

#include "sim/board/board.h"
#include "sim/chip/chip.h"
#include "toolchain/image/program_image.h"
#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

const std::string kHardware = std::string(OWLET_EXAMPLES) + "/hardware/";

// An example with owlet_kernel.spin found in kernel/, as --lib finds it.
std::vector<uint8_t> CompiledExample(const std::string& name) {
  const ObjectFinder find = [](const std::string& object, const std::string&, SourceFile& file, std::string&) {
    file = {object, object + ".spin", ReadFileBytes(std::string(OWLET_KERNEL) + "/" + object + ".spin")};
    return !file.bytes.empty();
  };
  const Compiled compiled = CompileProgram({name, name, ReadFileBytes(kHardware + name)}, find);
  EXPECT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  return compiled.binary;
}

class Example {
public:
  explicit Example(const std::string& name) {
    std::string error;
    std::optional<image::ProgramImage> image =
        image::CheckProgramImage(CompiledExample(name), image::ImageKind::kBinary, error);
    EXPECT_TRUE(image) << error;
    board_ = std::make_unique<sim::Board>(chip_, image.value_or(image::ProgramImage{}), sim::BoardOptions{});
    Run(2);  // the interpreter starts the kernel, the kernel the cog
  }
  uint64_t Clocks(double ms) const { return static_cast<uint64_t>(ms * static_cast<double>(chip_.ClockHz()) / 1000.0); }
  void Run(double ms) { board_->RunFor(Clocks(ms)); }
  void Command(char letter, uint32_t value) {
    const uint8_t bytes[] = {0x05, static_cast<uint8_t>(letter | 0x80), static_cast<uint8_t>(value),
                             static_cast<uint8_t>(value >> 8)};
    board_->Receive(bytes, 4);
  }
  std::vector<uint8_t> Take() {
    uint8_t buffer[4096];
    const int n = board_->Take(buffer, sizeof buffer);
    return {buffer, buffer + std::max(n, 0)};
  }
  // What the LEDs show, each change once, until count have come or ms of
  // the chip's time have passed.
  std::vector<uint32_t> Leds(size_t count, double ms) {
    std::vector<uint32_t> shown;
    for (double t = 0; t < ms && shown.size() < count; t += 1) {
      Run(1);
      Take();  // the kernel's pin reports
      const uint32_t leds = (chip_.PinOutputs() & chip_.PinDirections()) >> 16 & 0xFF;
      if (leds != 0 && (shown.empty() || shown.back() != leds)) shown.push_back(leds);
    }
    return shown;
  }
  sim::Chip& ChipRef() { return chip_; }

private:
  sim::Chip chip_;
  std::unique_ptr<sim::Board> board_;
};

// The kernel's info reply: the hub address of the debugged cog's code,
// @owlet in the top object's DAT (after its header and three entries).
TEST(SpinWholeChip, TheKernelAnswersForEachExample) {
  for (const char* name : {"blink_leds.spin", "feed_squares.spin"}) {
    SCOPED_TRACE(name);
    Example e(name);
    EXPECT_TRUE(e.ChipRef().CogAt(1).Running()) << "the kernel's monitor";
    EXPECT_TRUE(e.ChipRef().CogAt(2).Running()) << "the debugged cog";
    e.Command('i', 0);
    e.Run(20);
    const std::vector<uint8_t> info = e.Take();
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[0] | info[1] << 8, 0x10 + 12);
  }
}

TEST(SpinWholeChip, FeedSquaresShowsTheSquaresOnTheLeds) {
  Example e("feed_squares.spin");
  EXPECT_TRUE(e.Leds(1, 300).empty()) << "the cog waits for the debugger; Spin waits for the cog";
  e.Command('r', 12);
  EXPECT_EQ(e.Leds(6, 2000), (std::vector<uint32_t>{1, 4, 9, 16, 25, 36}));
}

TEST(SpinWholeChip, BlinkLedsRunsALightAlongTheLeds) {
  Example e("blink_leds.spin");
  e.Command('r', 12);
  EXPECT_EQ(e.Leds(9, 1500), (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 64, 128, 1}));
}

}  // namespace
}  // namespace owlet::spin::test
