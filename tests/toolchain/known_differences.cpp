// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/toolchain/known_differences.h"

namespace owlet::toolchain_test {
namespace {

// What the reference compiler does that OWLET does not yet do.
constexpr char kResultNamed[] = "OWLET refuses a return value named RESULT";
constexpr char kBlockOnCaseItem[] = "OWLET refuses a block statement on a case item's line (the block below is the item's)";
constexpr char kCaseItemLeft[] = "OWLET refuses case items left of the first";
constexpr char kZeroLengthArray[] = "OWLET refuses an array of no elements";
constexpr char kFileDirective[] = "OWLET refuses DAT's file directive (the bytes of a file beside the source)";
constexpr char kObjectArrayWithoutIndex[] = "OWLET refuses an object array named without an index (its first)";
constexpr char kConTwice[] = "OWLET refuses a CON name defined twice from the same object constant";
constexpr char kCoginitOfMethod[] = "OWLET refuses coginit of a Spin method";
constexpr char kMultiplyHigh[] = "a constant ** is the high long of the unsigned product";
constexpr char kRootOfNegative[] = "a constant ^^ of a negative value is 0";
constexpr char kReverseCount[] =
    "a constant >< with a count outside 0..32 shifts that often (x's sign bits come in past 32; none below 1)";
constexpr char kBranchOf63[] = "a forward branch of exactly 63 bytes takes the two-byte offset";
constexpr char kObjectsAlike[] =
    "objects that compile alike are stored once, the last copy of the object tree kept (an object after all that name it)";
constexpr char kMinusOfNegativeFloat[] = "the minus of a float constant sets its sign bit, so a negative one stays negative";
constexpr char kLostStrings[] =
    "with a string() in the index of an assignment's target, the reference compiler drops the value's strings' bytes";

const KnownDifference kKnownDifferences[] = {
    {"rules/block_statement_on_case_item_line", kBlockOnCaseItem},
    {"rules/case_item_left_of_first", kCaseItemLeft},
    {"rules/coginit_of_spin_method", kCoginitOfMethod},
    {"rules/con_twice_from_object_constant", kConTwice},
    {"rules/file_directive", kFileDirective},
    {"rules/forward_jump_of_63", kBranchOf63},
    {"rules/forward_jz_of_63", kBranchOf63},
    {"rules/minus_of_negative_float", kMinusOfNegativeFloat},
    {"rules/multiply_high_unsigned", kMultiplyHigh},
    {"rules/object_array_without_index", kObjectArrayWithoutIndex},
    {"rules/objects_alike_stored_once", kObjectsAlike},
    {"rules/result_as_return_name", kResultNamed},
    {"rules/reverse_count_outside_0_to_32", kReverseCount},
    {"rules/shared_object_kept_last", kObjectsAlike},
    {"rules/square_root_of_negative", kRootOfNegative},
    {"rules/string_in_target_index", kLostStrings},
    {"rules/zero_length_array", kZeroLengthArray},
    // Random programs, by the first of these differences their fewest lines show.
    {"random/1", kMultiplyHigh},
    {"random/2", kReverseCount},
    {"random/5", kCaseItemLeft},
    {"random/6", kObjectsAlike},
    {"random/7", kRootOfNegative},
    {"random/14", kCaseItemLeft},
    {"random/15", kObjectsAlike},
    {"random/16", kObjectsAlike},
    {"random/22", kRootOfNegative},
    {"random/25", kFileDirective},
    {"random/26", kBlockOnCaseItem},
    {"random/27", kRootOfNegative},
    {"random/29", kObjectsAlike},
    {"random/30", kMultiplyHigh},
    {"random/32", kReverseCount},
    {"random/33", kRootOfNegative},
    {"random/34", kBlockOnCaseItem},
    {"random/36", kBlockOnCaseItem},
    {"random/37", kRootOfNegative},
    {"random/39", kRootOfNegative},
    {"random/41", kFileDirective},
    {"random/48", kFileDirective},
    {"random/53", kCaseItemLeft},
    {"random/56", kCoginitOfMethod},
    {"random/58", kRootOfNegative},
    {"random/59", kRootOfNegative},
    {"random/61", kObjectsAlike},
    {"random/64", kFileDirective},
    {"random/67", kCaseItemLeft},
    {"random/69", kRootOfNegative},
    {"random/70", kMultiplyHigh},
    {"random/72", kMultiplyHigh},
    {"random/74", kMultiplyHigh},
    {"random/75", kCoginitOfMethod},
    {"random/78", kRootOfNegative},
    {"random/79", kObjectsAlike},
    {"random/81", kCaseItemLeft},
    {"random/85", kReverseCount},
    {"random/88", kCaseItemLeft},
    {"random/90", kReverseCount},
    {"random/94", kMultiplyHigh},
    {"random/95", kReverseCount},
    {"random/97", kBranchOf63},
    {"random/99", kObjectsAlike},
    {"random/100", kMultiplyHigh},
    {"random/104", kRootOfNegative},
    {"random/105", kRootOfNegative},
    {"random/108", kObjectsAlike},
    {"random/113", kRootOfNegative},
    {"random/114", kRootOfNegative},
    {"random/115", kMultiplyHigh},
    {"random/116", kCaseItemLeft},
    {"random/117", kCaseItemLeft},
    {"random/118", kMultiplyHigh},
    {"random/119", kFileDirective},
    {"random/121", kMultiplyHigh},
    {"random/122", kFileDirective},
    {"random/123", kRootOfNegative},
    {"random/126", kCoginitOfMethod},
    {"random/130", kReverseCount},
    {"random/132", kRootOfNegative},
    {"random/133", kRootOfNegative},
    {"random/134", kMultiplyHigh},
    {"random/135", kReverseCount},
    {"random/137", kMultiplyHigh},
    {"random/141", kMultiplyHigh},
    {"random/142", kReverseCount},
    {"random/143", kReverseCount},
    {"random/146", kReverseCount},
    {"random/147", kReverseCount},
    {"random/148", kObjectsAlike},
    {"random/149", kRootOfNegative},
    {"random/150", kCoginitOfMethod},
    {"random/153", kRootOfNegative},
    {"random/158", kCoginitOfMethod},
    {"random/163", kObjectsAlike},
    {"random/165", kReverseCount},
    {"random/166", kRootOfNegative},
    {"random/167", kReverseCount},
    {"random/168", kFileDirective},
    {"random/171", kMultiplyHigh},
    {"random/172", kBranchOf63},
    {"random/174", kBlockOnCaseItem},
    {"random/175", kReverseCount},
    {"random/177", kMultiplyHigh},
    {"random/178", kObjectsAlike},
    {"random/179", kCaseItemLeft},
    {"random/183", kReverseCount},
    {"random/184", kCaseItemLeft},
    {"random/186", kMultiplyHigh},
    {"random/187", kFileDirective},
    {"random/193", kRootOfNegative},
    {"random/194", kCaseItemLeft},
    {"random/195", kReverseCount},
    {"random/196", kRootOfNegative},
    {"random/198", kBlockOnCaseItem},
    {"random/203", kObjectsAlike},
    {"random/204", kCaseItemLeft},
    {"random/207", kObjectsAlike},
    {"random/216", kRootOfNegative},
    {"random/218", kCoginitOfMethod},
    {"random/219", kRootOfNegative},
    {"random/220", kCoginitOfMethod},
    {"random/222", kCoginitOfMethod},
    {"random/225", kMultiplyHigh},
    {"random/226", kRootOfNegative},
    {"random/229", kCoginitOfMethod},
    {"random/230", kCoginitOfMethod},
    {"random/233", kMultiplyHigh},
    {"random/234", kMultiplyHigh},
    {"random/235", kBlockOnCaseItem},
    {"random/236", kCoginitOfMethod},
    {"random/237", kObjectsAlike},
    {"random/241", kBranchOf63},
    {"random/242", kRootOfNegative},
    {"random/243", kRootOfNegative},
    {"random/245", kMultiplyHigh},
    {"random/246", kObjectsAlike},
    {"random/249", kReverseCount},
    {"random/251", kReverseCount},
    {"random/253", kReverseCount},
    {"random/260", kFileDirective},
    {"random/261", kRootOfNegative},
    {"random/264", kRootOfNegative},
    {"random/265", kFileDirective},
    {"random/270", kReverseCount},
    {"random/271", kBranchOf63},
    {"random/272", kFileDirective},
    {"random/273", kReverseCount},
    {"random/274", kRootOfNegative},
    {"random/276", kMultiplyHigh},
    {"random/277", kRootOfNegative},
    {"random/278", kObjectsAlike},
    {"random/280", kRootOfNegative},
    {"random/281", kCaseItemLeft},
    {"random/282", kMultiplyHigh},
    {"random/284", kReverseCount},
    {"random/285", kReverseCount},
    {"random/288", kRootOfNegative},
    {"random/290", kRootOfNegative},
    {"random/292", kCaseItemLeft},
    {"random/294", kCoginitOfMethod},
    {"random/295", kMinusOfNegativeFloat},
    {"random/296", kReverseCount},
    {"random/297", kRootOfNegative},
    {"random/298", kCaseItemLeft},
    {"random/299", kMultiplyHigh},
};

}  // namespace

std::span<const KnownDifference> KnownDifferences() { return kKnownDifferences; }

const KnownDifference* KnownDifferenceFor(const std::string& name) {
  for (const KnownDifference& known : kKnownDifferences)
    if (name == known.name) return &known;
  return nullptr;
}

}  // namespace owlet::toolchain_test
