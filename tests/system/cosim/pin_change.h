// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A change of the 32 pins' levels: the levels they have from `clock` on.

#include <cstdint>

namespace owlet::cosim {

struct PinChange {
  uint64_t clock = 0;
  uint32_t levels = 0;
  bool operator==(const PinChange&) const = default;
};

}  // namespace owlet::cosim
