/*
 * Runs a chip on a board from a program image or from what an EEPROM holds. RunImage reads the
 * image, prepares the EEPROM unless quick start skips it, builds the board and sets its callbacks.
 * Control then goes to RunHeadless for a fixed number of clocks, or to ServeOnPty, which gets a
 * reload callback for a changed image. The callbacks refer to locals of RunImage, so these have to
 * stay alive while the board runs.
 */
#include "sim/cli/image_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/board.h"
#include "sim/board/boot.h"
#include "sim/cli/eeprom_file.h"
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

// On failure the reason is already on standard error, so callers just test for an empty result.
// The path's name must have an image kind, because the result of ImageKindOfName is dereferenced
// here; for options.File(), Options::Boots has tested that before RunImage is called.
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
  // With --run 2500000 the slices are 1000000, 1000000 and 500000 clocks; with 0 none runs. An
  // error in the serial input ends the loop early and is told below, after the output so far has
  // been flushed.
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
  // Dumps are written only after a run whose output and serial input had no error. Cog 0 is the
  // default for --dump-cog.
  return WriteDumps(options, board.ChipRef(), 0) ? 0 : 1;
}

// The board's EEPROM: from its file, with the program image put into it.
bool PrepareEeprom(const Options& options, const std::optional<image::ProgramImage>& image, I2cEeprom& eeprom,
                   EepromFile& file) {
  std::string error;
  if (!options.eeprom.empty() && !file.Open(options.eeprom, eeprom, error)) {
    std::cerr << "owlet-sim: " << error << '\n';
    return false;
  }
  // The image replaces what the file held. Save puts it into the file here, because RunImage calls
  // Follow only later, once the board exists.
  if (image) eeprom.Fill(image->hubRam);
  if (image && !options.eeprom.empty() && !file.Save(eeprom)) return false;
  eeprom.SetWriteProtect(options.eepromProtected);
  return true;
}

}  // namespace

int RunImage(const Options& options) {
  std::optional<image::ProgramImage> image;
  if (!options.File().empty() && !(image = ReadImage(options.File()))) return 1;
  Chip chip;
  chip.OnNotReproduced(ReportNotReproduced);
  BoardOptions boardOptions;
  boardOptions.baud = options.baud.value_or(kDefaultBaud);
  boardOptions.fast = options.fast;
  boardOptions.rcFastHz = options.rcFastHz.value_or(kRcFastHz);
  if (options.pins) boardOptions.externalPins = *options.pins;
  I2cEeprom eeprom;
  EepromFile file;
  if (!options.quickStart && !PrepareEeprom(options, image, eeprom, file)) return 1;
  // The board's crystal is the one the program in its EEPROM names.
  std::string unused;
  // The reason is dropped because an EEPROM without a program is no error: held stays empty and
  // xinHz keeps the default of BoardOptions.
  const auto held = image::CheckProgramImage(eeprom.Bytes(), image::ImageKind::kEeprom, unused);
  if (const auto crystal = held ? CrystalHzOf(held->header) : std::nullopt) boardOptions.xinHz = *crystal;
  // Dereferencing image is valid under quick start: the option rules refuse --quick-start without
  // a program image, and a failed ReadImage has already returned.
  std::unique_ptr<Board> made = options.quickStart ? std::make_unique<Board>(chip, *image, boardOptions)
                                                   : std::make_unique<Board>(chip, boardOptions, eeprom);
  Board& board = *made;
  if (!options.eeprom.empty()) file.Follow(board.Eeprom());

  VcdWriter vcd;
  if (!options.vcdFile.empty() && !vcd.Open(options.vcdFile)) return 1;
  vcd.AttachFollowingRate(chip);
  RepeatedNotice rebooted(options.quickStart ? "the program rebooted the chip (CLKSET); the image boots again at once"
                                             : "the program rebooted the chip (CLKSET); the booter starts again",
                          "the program rebooted the chip");
  board.OnReboot([&] {
    vcd.Rebase();
    rebooted.Happened();
  });
  board.OnStopped([] {
    std::cerr << "owlet-sim: the booter found no loader and no program in the EEPROM and stopped the chip; "
                 "it waits for a reset\n";
  });
  if (options.runCycles) {
    const int status = RunHeadless(options, board);
    // Close is called whatever the run's status was, and a dump file that fails to close makes the
    // exit code 1 even after a good run.
    return vcd.Close() ? status : 1;
  }

  ServeSetup setup;
  setup.port = static_cast<int>(options.port);
  setup.fast = options.fast;
  setup.watched = options.File();
  // An image that fails the check leaves the board running as it was. Otherwise quick start loads
  // the new image directly, while the other path fills the EEPROM, saves it if it has a file, and
  // resets last, so that the booter finds the new program.
  setup.reload = [&] {
    std::optional<image::ProgramImage> changed = ReadImage(options.File());
    if (!changed) {
      std::cerr << "owlet-sim: keeping the program loaded before\n";
      return;
    }
    vcd.Rebase();
    if (options.quickStart) {
      board.Load(std::move(*changed));
    } else {
      board.Eeprom().Fill(changed->hubRam);
      if (!options.eeprom.empty()) file.Save(board.Eeprom());
      board.Reset();
    }
    std::cout << "owlet-sim: program reloaded" << std::endl;
  };
  setup.busy = [&] { return !board.Stopped(); };
  const int status = ServeOnPty(board, setup);
  return vcd.Close() ? status : 1;
}

}  // namespace owlet::sim::cli
