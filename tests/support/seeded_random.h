// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small, fully specified random generator (splitmix64), so a seed gives the
// same random program with every standard library and compiler. Each draw
// must stand in a statement of its own, or be the only draw of its
// expression: the compiler chooses the order in which a call's arguments and
// an operator's operands are evaluated.

#include <cstdint>

namespace owlet::testing {

class SeededRandom {
public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
  uint32_t Long() { return static_cast<uint32_t>(Next()); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

private:
  uint64_t state_;
};

}  // namespace owlet::testing
