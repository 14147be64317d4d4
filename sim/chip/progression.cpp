// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/progression.h"

namespace owlet::sim {

namespace {

// Products of a term's step and index reach 2^80 at most.
__extension__ typedef unsigned __int128 Wide;
constexpr Wide kNone = ~Wide{0};

// The least x >= 0 with l <= (a * x) mod m <= r, where l <= r < m.
// When no multiple of a lies in [l, r] below m, a solution needs y >= 1
// wraps: a * x - m * y in [l, r], which holds exactly when (m * y) mod a
// lies in [-r mod a, -l mod a] (a range that does not wrap, since [l, r]
// holds no multiple of a). The least such y gives the least x, and finding
// it is the same problem for (m mod a, a): Euclid's steps.
Wide LeastMultipleIn(Wide a, Wide m, Wide l, Wide r) {
  a %= m;
  if (l == 0) return 0;
  if (a == 0) return kNone;
  Wide x = (l + a - 1) / a;
  if (a * x <= r) return x;
  Wide y = LeastMultipleIn(m % a, a, (a - r % a) % a, (a - l % a) % a);
  if (y == kNone) return kNone;
  x = (l + m * y + a - 1) / a;
  return a * x - m * y <= r ? x : kNone;
}

}  // namespace

uint64_t FirstTermIn(uint64_t start, uint64_t step, int bits, uint64_t lo, uint64_t hi) {
  const uint64_t m = uint64_t{1} << bits;
  const uint64_t mask = m - 1;
  if (lo >= hi) return kNoTerm;
  start &= mask;
  if (start >= lo && start < hi) return 0;
  // The terms j >= 1 as multiples of the step: (j * step) mod m in the
  // range moved down by start. It does not wrap past 0, since start itself
  // lies outside it.
  Wide x = LeastMultipleIn(step & mask, m, (lo - start) & mask, (hi - 1 - start) & mask);
  return x == kNone ? kNoTerm : static_cast<uint64_t>(x);
}

}  // namespace owlet::sim
