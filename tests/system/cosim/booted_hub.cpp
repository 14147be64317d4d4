// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/booted_hub.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "tests/system/cosim/pasm_program.h"

namespace owlet::cosim {
namespace {

// The booter's last steps (launch): clkset with the header's clock mode,
// then coginit of cog 0 with the interpreter at $F004 and PAR = $0004.
constexpr const char* kLaunch = R"(
DAT           org       0
              rdbyte    mode, #4
              clkset    mode
              coginit   interpreter
mode          long      0
interpreter   long      $0001 << 18 + $3C01 << 4 + %0000
)";

}  // namespace

image::ProgramImage BootedImage(const std::string& path) {
  std::optional<image::ImageKind> kind = image::ImageKindOfName(path);
  if (!kind) throw std::invalid_argument(path + ": not a .binary or .eeprom");
  std::string error;
  std::optional<image::ProgramImage> image = image::CheckProgramImage(ReadFileBytes(path), *kind, error);
  if (!image) throw std::invalid_argument(path + ": " + error);
  return *image;
}

std::vector<uint32_t> LaunchProgram() { return AssembleLongs(kLaunch); }

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace owlet::cosim
