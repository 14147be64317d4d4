#pragma once
// Starting a program image on the chip as the ROM's booter does once it
// has the image in hub RAM (downloaded or read from the EEPROM).

#include <cstdint>
#include <optional>

#include "sim/chip/chip.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim {

// The booter's last step: the hub RAM it leaves, the header's clock mode
// (with the crystal the header's clock frequency implies), and cog 0
// restarted with the Spin interpreter from $F004, PAR = $0004 (the header's
// clock mode byte, where the interpreter finds its start bases after it).
// Every other cog is stopped and the chip's clock starts at 0.
void BootImage(Chip& chip, const image::ProgramImage& image);

// The crystal (or clock input) that a header's clock frequency implies with
// its clock mode's PLL factor; nothing for the RC modes.
std::optional<int64_t> CrystalHzOf(const image::ImageHeader& header);

}  // namespace owlet::sim
