// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program image booted for the co-simulation: hub RAM as the ROM's booter
// leaves it (toolchain/image's checks and layout), and the cog program that, put
// where the booter is, finishes the boot as the booter does: it sets the
// image's clock mode and restarts cog 0 with the Spin interpreter at $F004,
// PAR = $0004.

#include <cstdint>
#include <string>
#include <vector>

#include "toolchain/image/program_image.h"

namespace owlet::cosim {

// The image in the file (.binary or .eeprom, by its name) as the booter
// leaves it. Throws std::invalid_argument with the reason for a file that is
// no good image.
image::ProgramImage BootedImage(const std::string& path);

// The launch program, assembled by the project's assembler.
std::vector<uint32_t> LaunchProgram();

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace owlet::cosim
