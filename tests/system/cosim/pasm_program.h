// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cog programs for the co-simulation, written in PASM and assembled by the
// project's assembler.

#include <cstdint>
#include <string_view>
#include <vector>

namespace owlet::cosim {

// The longs of the DAT section's image. Throws std::invalid_argument with
// the assembler's messages when the source does not assemble.
std::vector<uint32_t> AssembleLongs(std::string_view source);

}  // namespace owlet::cosim
