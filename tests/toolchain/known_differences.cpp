// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/toolchain/known_differences.h"

namespace owlet::toolchain_test {
namespace {

// What the reference compiler does that OWLET does not yet do.
constexpr char kBlockOnCaseItem[] = "OWLET refuses a block statement on a case item's line (the block below is the item's)";
constexpr char kCaseItemLeft[] = "OWLET refuses case items left of the first";
constexpr char kFileDirective[] = "OWLET refuses DAT's file directive (the bytes of a file beside the source)";
constexpr char kConTwice[] = "OWLET refuses a CON name defined twice from the same object constant";
constexpr char kCoginitOfMethod[] = "OWLET refuses coginit of a Spin method";
constexpr char kMultiplyHigh[] = "a constant ** is the high long of the unsigned product";
constexpr char kRootOfNegative[] = "a constant ^^ of a negative value is 0";
constexpr char kReverseCount[] =
    "a constant >< with a count outside 0..32 shifts that often (x's sign bits come in past 32; none below 1)";
constexpr char kObjectsAlike[] =
    "objects that compile alike are stored once, the last copy of the object tree kept (an object after all that name it)";
constexpr char kLostStrings[] =
    "with a string() in the index of an assignment's target, the reference compiler drops the value's strings' bytes";

const KnownDifference kKnownDifferences[] = {
    {"rules/coginit_of_spin_method", kCoginitOfMethod},
    {"rules/con_twice_from_object_constant", kConTwice},
    {"rules/file_directive", kFileDirective},
    {"rules/string_in_target_index", kLostStrings},
    // Random programs, by the first of these differences their fewest lines show.
    {"random/14", kCaseItemLeft},
    {"random/25", kFileDirective},
    {"random/26", kBlockOnCaseItem},
    {"random/39", kRootOfNegative},
    {"random/41", kFileDirective},
    {"random/48", kFileDirective},
    {"random/56", kCoginitOfMethod},
    {"random/64", kFileDirective},
    {"random/75", kCoginitOfMethod},
    {"random/85", kReverseCount},
    {"random/90", kReverseCount},
    {"random/113", kRootOfNegative},
    {"random/119", kFileDirective},
    {"random/122", kFileDirective},
    {"random/126", kCoginitOfMethod},
    {"random/150", kCoginitOfMethod},
    {"random/158", kCoginitOfMethod},
    {"random/168", kFileDirective},
    {"random/186", kMultiplyHigh},
    {"random/187", kFileDirective},
    {"random/207", kObjectsAlike},
    {"random/218", kCoginitOfMethod},
    {"random/220", kCoginitOfMethod},
    {"random/222", kCoginitOfMethod},
    {"random/229", kCoginitOfMethod},
    {"random/230", kCoginitOfMethod},
    {"random/236", kCoginitOfMethod},
    {"random/253", kReverseCount},
    {"random/260", kFileDirective},
    {"random/265", kFileDirective},
    {"random/272", kFileDirective},
    {"random/285", kReverseCount},
    {"random/294", kCoginitOfMethod},
};

}  // namespace

std::span<const KnownDifference> KnownDifferences() { return kKnownDifferences; }

const KnownDifference* KnownDifferenceFor(const std::string& name) {
  for (const KnownDifference& known : kKnownDifferences)
    if (name == known.name) return &known;
  return nullptr;
}

}  // namespace owlet::toolchain_test
