// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's real programs, whose cogs poll hub RAM (the float cogs
// waiting for a command, the serial driver's buffer, a checksum over a
// block another cog keeps copying): run in slices as owlet-sim --fast runs
// them, where such cogs rest off the scheduler and are woken by the other
// cogs' accesses, the chip is clock for clock the chip run a clock at a time
// (runs too short for any cog to rest), at every checkpoint.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "sim/board/board.h"
#include "toolchain/build/build_image.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim {
namespace {

struct Booted {
  Chip chip;
  std::unique_ptr<Board> board;

  explicit Booted(const image::ProgramImage& image) {
    BoardOptions options;
    options.fast = true;
    board = std::make_unique<Board>(chip, image, options);
  }
};

image::ProgramImage Build(const std::string& program) {
  build::BuildRequest request;
  request.source = std::string(OWLET_BENCH_PROGRAMS) + "/" + program;
  build::BuildResult built = build::BuildImage("resting_cogs_test", request);
  std::string error = built.error;
  std::optional<image::ProgramImage> checked;
  if (built.status == 0) checked = image::CheckProgramImage(built.image, image::ImageKind::kBinary, error);
  if (!checked) throw std::runtime_error(program + ": " + error);
  return *checked;
}

// Where the two chips first differ, or nothing.
std::optional<std::string> Difference(const Chip& a, const Chip& b) {
  if (a.Clock() != b.Clock()) return "the clock";
  if (a.Pins() != b.Pins()) return "the pins";
  for (uint32_t address = 0; address < 0x8000; address += 4)
    if (a.HubRef().ReadLong(address) != b.HubRef().ReadLong(address)) return "hub $" + std::to_string(address);
  for (int id = 0; id < 8; ++id) {
    if (a.CogAt(id).state != b.CogAt(id).state) return "cog " + std::to_string(id) + "'s state";
    if (a.CogAt(id).Ram() != b.CogAt(id).Ram()) return "cog " + std::to_string(id) + "'s RAM";
  }
  return std::nullopt;
}

class RestingCogs : public testing::TestWithParam<const char*> {};

TEST_P(RestingCogs, RunInSlicesAsAClockAtATime) {
  const image::ProgramImage image = Build(GetParam());
  Booted slices(image), clocks(image);
  constexpr uint64_t kCheckpoint = 50'000;  // clocks
  for (int k = 1; k <= 40; ++k) {
    slices.board->RunFor(kCheckpoint);
    for (uint64_t c = 0; c < kCheckpoint; ++c) clocks.board->RunFor(1);
    const std::optional<std::string> d = Difference(slices.chip, clocks.chip);
    ASSERT_FALSE(d) << GetParam() << ": " << *d << " differs at clock " << slices.chip.Clock();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, RestingCogs, testing::Values("float_demo.spin", "busy_cogs.spin", "serial_demo.spin"),
                         [](const auto& program) {
                           std::string name = program.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace owlet::sim
