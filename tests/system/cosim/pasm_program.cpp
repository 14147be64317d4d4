// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/pasm_program.h"

#include <stdexcept>
#include <string>

#include "toolchain/pasm/pasm.h"

namespace owlet::cosim {

// Turns PASM source into 32-bit longs, packing the assembler's bytes with the lowest first and
// leaving zeros in an incomplete last long.
std::vector<uint32_t> AssembleLongs(std::string_view source) {
  pasm::Program program = pasm::Assemble(source);
  if (!program.ok()) throw std::invalid_argument(pasm::FormatErrors(program, "program"));
  // Rounded up, so 5 bytes take 2 longs; they start at 0 because the loop ORs bytes in.
  std::vector<uint32_t> longs((program.image.size() + 3) / 4);
  for (size_t k = 0; k < program.image.size(); ++k)
    longs[k / 4] |= static_cast<uint32_t>(program.image[k]) << (8 * (k % 4));
  return longs;
}

}  // namespace owlet::cosim
