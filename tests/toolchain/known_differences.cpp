// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/toolchain/known_differences.h"

namespace owlet::toolchain_test {
namespace {

// What the reference compiler does that OWLET does not yet do.
constexpr char kLostStrings[] =
    "with a string() in the index of an assignment's target, the reference compiler drops the value's strings' bytes";
constexpr char kLostCoginitStrings[] =
    "with a string() in coginit's cog, the reference compiler drops the bytes of the method's arguments' strings";
constexpr char kCaseOffsetsAt100[] =
    "the item offsets of a case whose end is $100, pushed as a word, are one more in the reference compiler";
constexpr char kObjectsAlikeOtherVar[] = "objects alike in their bytes are one object, even where their VAR sizes differ";

const KnownDifference kKnownDifferences[] = {
    {"rules/case_in_loop_ending_at_100", kCaseOffsetsAt100},
    {"rules/coginit_cog_string", kLostCoginitStrings},
    {"rules/objects_alike_with_other_var", kObjectsAlikeOtherVar},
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
