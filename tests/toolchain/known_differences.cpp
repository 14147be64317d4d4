// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/toolchain/known_differences.h"

namespace owlet::toolchain_test {
namespace {

// What the reference compiler does that OWLET does not yet do.
constexpr char kLostStrings[] =
    "with a string() in the index of an assignment's target, the reference compiler drops the value's strings' bytes";

const KnownDifference kKnownDifferences[] = {
    {"rules/string_in_target_index", kLostStrings},
    // Random programs, by the first of these differences their fewest lines show.
};

}  // namespace

std::span<const KnownDifference> KnownDifferences() { return kKnownDifferences; }

const KnownDifference* KnownDifferenceFor(const std::string& name) {
  for (const KnownDifference& known : kKnownDifferences)
    if (name == known.name) return &known;
  return nullptr;
}

}  // namespace owlet::toolchain_test
