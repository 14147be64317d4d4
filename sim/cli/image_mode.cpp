#include "sim/cli/image_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/board.h"
#include "sim/standin/kernel_stand_in.h"
#include "toolchain/build/binary_file.h"
#include "sim/cli/dumps.h"
#include "sim/cli/notices.h"
#include "sim/cli/serial_in_file.h"
#include "sim/cli/serve.h"
#include "sim/cli/vcd_writer.h"

namespace owlet::sim::cli {

namespace {

// Headless runs go in slices of this many clocks, so what P30 sends reaches
// standard output as the run goes on.
constexpr uint64_t kHeadlessSlice = 1'000'000;

std::optional<image::ProgramImage> ReadImage(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!build::ReadBinaryFile(path, bytes, error)) {
    std::cerr << "owlet-sim: " << error << '\n';
    return std::nullopt;
  }
  std::optional<image::ProgramImage> image = image::CheckProgramImage(bytes, *image::ImageKindOfName(path), error);
  if (!image) std::cerr << "owlet-sim: " << path << " cannot be booted: " << error << '\n';
  return image;
}

void CopyOutput(Board& board) {
  uint8_t buffer[4096];
  for (int n; (n = board.Take(buffer, sizeof buffer)) > 0;)
    std::fwrite(buffer, 1, static_cast<size_t>(n), stdout);
}

int RunHeadless(const Options& options, Board& board) {
  SerialInFile serialIn;
  if (!options.serialIn.empty()) {
    std::string error;
    if (!serialIn.Open(options.serialIn, error)) {
      std::cerr << "owlet-sim: " << error << '\n';
      return 1;
    }
    board.StreamInput(serialIn.Source());
  }
  for (uint64_t left = *options.runCycles; left > 0 && serialIn.Error().empty();) {
    const uint64_t slice = std::min(left, kHeadlessSlice);
    board.RunFor(slice);
    left -= slice;
    CopyOutput(board);
  }
  // Standard output may be a file on a full disk too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "owlet-sim: cannot write what P30 sent to standard output: " << std::strerror(errno) << '\n';
    return 1;
  }
  if (!serialIn.Error().empty()) {
    std::cerr << "owlet-sim: " << serialIn.Error() << '\n';
    return 1;
  }
  return WriteDumps(options, board.ChipRef(), 0) ? 0 : 1;
}

}  // namespace

int RunImage(const Options& options) {
  std::optional<image::ProgramImage> image = ReadImage(options.File());
  if (!image) return 1;
  Chip chip;
  chip.OnNotReproduced(ReportNotReproduced);
  BoardOptions boardOptions;
  boardOptions.baud = options.baud.value_or(kDefaultBaud);
  boardOptions.fast = options.fast;
  if (options.pins) boardOptions.externalPins = *options.pins;
  Board board(chip, std::move(*image), boardOptions);

  VcdWriter vcd;
  if (!options.vcdFile.empty() && !vcd.Open(options.vcdFile)) return 1;
  vcd.AttachFollowingRate(chip);
  RepeatedNotice rebooted("the program rebooted the chip (CLKSET); the image boots again at once",
                          "the program rebooted the chip");
  board.OnReboot([&] {
    vcd.Rebase();
    rebooted.Happened();
  });
  if (options.runCycles) {
    const int status = RunHeadless(options, board);
    return vcd.Close() ? status : 1;
  }

  ServeSetup setup;
  setup.port = static_cast<int>(options.port);
  setup.fast = options.fast;
  setup.watched = options.File();
  setup.reload = [&] {
    std::optional<image::ProgramImage> changed = ReadImage(options.File());
    if (!changed) {
      std::cerr << "owlet-sim: keeping the program loaded before\n";
      return;
    }
    vcd.Rebase();
    board.Load(std::move(*changed));
    std::cout << "owlet-sim: program reloaded" << std::endl;
  };
  setup.busy = [] { return true; };
  const int status = ServeOnPty(board, setup);
  return vcd.Close() ? status : 1;
}

}  // namespace owlet::sim::cli
