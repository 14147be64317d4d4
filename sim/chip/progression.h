// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a counter's output next changes: its PHS (and the PLL's accumulator)
// grows by a fixed step each clock modulo a power of two, and an output is
// one bit or the carry of that sum, so the change is the first term of an
// arithmetic progression modulo 2^bits that enters a range of values. Found
// in a number of steps that grows with the logarithm of the modulus (the
// Euclidean algorithm on the step), however far away the term is.

#include <cstdint>

namespace owlet::sim {

// The least j >= 0 with (start + j * step) mod 2^bits in [lo, hi), or
// kNoTerm when no term ever falls there. 1 <= bits <= 40, hi <= 2^bits.
inline constexpr uint64_t kNoTerm = ~uint64_t{0};
uint64_t FirstTermIn(uint64_t start, uint64_t step, int bits, uint64_t lo, uint64_t hi);

}  // namespace owlet::sim
