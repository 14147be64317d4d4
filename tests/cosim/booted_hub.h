#pragma once
// Hub RAM as the ROM's booter leaves it when it has loaded a program image,
// and the cog program that, put where the booter is, finishes the boot as the
// booter does: it sets the image's clock mode and restarts cog 0 with the
// Spin interpreter at $F004, PAR = $0004.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace owlet::cosim {

// A downloaded image (a .binary): the image, the rest of RAM cleared, the
// two stack-frame longs $FFF9FFFF below dbase. A 32 KB image (an .eeprom)
// is loaded whole, as the booter reads an EEPROM. Throws
// std::invalid_argument for an image larger than hub RAM or whose dbase
// leaves no room for the stack frame.
std::vector<uint8_t> HubAsBooted(std::span<const uint8_t> image);

// The launch program, assembled by the project's assembler.
std::vector<uint32_t> LaunchProgram();

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace owlet::cosim
