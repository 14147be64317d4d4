/*
 * Prepares the memory and the code with which a co-simulated chip starts as if it had just booted.
 * HubAsBooted fills an image up to full hub RAM and writes two stack-frame longs below the address
 * its header gives, and LaunchProgram assembles the short cog program that then starts the
 * interpreter.
 */
#include "tests/cosim/booted_hub.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/cosim/pasm_program.h"
#include "tests/cosim/verilog_chip.h"

namespace owlet::cosim {
namespace {

constexpr uint32_t kStackMarker = 0xFFF9FFFF;

// Stores the lowest byte at the lowest address. The caller must make sure that address + 3 lies
// inside ram.
void PutLong(std::vector<uint8_t>& ram, uint32_t address, uint32_t value) {
  for (uint32_t k = 0; k < 4; ++k) ram[address + k] = static_cast<uint8_t>(value >> (8 * k));
}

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

std::vector<uint8_t> HubAsBooted(std::span<const uint8_t> image) {
  if (image.size() > kHubRamBytes) throw std::invalid_argument("the image is larger than hub RAM");
  std::vector<uint8_t> ram(image.begin(), image.end());
  ram.resize(kHubRamBytes, 0);
  // A full-size image returns before its header is looked at, so its dbase is not checked and no
  // marker overwrites its contents.
  if (image.size() == kHubRamBytes) return ram;
  // dbase is a little-endian word: bytes $18 $01 give $0118, with markers at $0114 and $0110. It
  // is read from the padded ram, so an image shorter than 12 bytes is not read past its end before
  // the size check rejects it.
  uint32_t dbase = ram[10] | ram[11] << 8;
  if (image.size() < 16 || dbase < 8 || dbase > kHubRamBytes) throw std::invalid_argument("the image's dbase is out of hub RAM");
  PutLong(ram, dbase - 4, kStackMarker);
  PutLong(ram, dbase - 8, kStackMarker);
  return ram;
}

std::vector<uint32_t> LaunchProgram() { return AssembleLongs(kLaunch); }

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace owlet::cosim
