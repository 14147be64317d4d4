#pragma once
// A bootable program image of a DAT source of the examples' form (its first
// org begins with the debug kernel's stub) with the debug kernel's monitor,
// made without a Spin compiler: what a top object holding the source's DAT
// and calling the kernel's start method gives, in one method of bytecode.
//
// The image: the header (the source's clock, else 80 MHz from a 5 MHz
// crystal); the object; its DAT block at $0018, the source's DAT first, so
// that the code lies where a compiler puts a top object's DAT, then the
// kernel's DAT (the monitor's parameters, filled in, and the monitor); the
// method coginit(0, @monitor, @parameters): the monitor takes over cog 0
// from the Spin interpreter and starts the debugged cog.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolchain/pasm/pasm.h"

namespace owlet::image {

// The .binary image of the assembled source, its debugged cog started with
// PAR = par. Returns nothing, with a message for the user in error, for a
// source without the stub, with a clock mode no chip has, or too large.
std::optional<std::vector<uint8_t>> BuildDebugImage(const pasm::Program& source, uint32_t par,
                                                    std::string& error);

// The slowest system clock at which the debug kernel keeps up with its
// serial line: its start method starts nothing below it.
int64_t KernelSlowestClockHz();

}  // namespace owlet::image
