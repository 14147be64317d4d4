// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operators of Spin, as texts for the random programs: unary, binary,
// the assignment forms, and those that only a variable takes.

#include <string>

#include "tests/support/seeded_random.h"

namespace owlet::random_spin {

using Random = owlet::testing::SeededRandom;

// Operators that constant expressions take (every one but the assignments).
std::string ConstUnaryOperator(Random& r);
std::string ConstBinaryOperator(Random& r);

// The assignment form of a binary operator ("+=", "and=", "===", "<="...), or ":=".
std::string AssignmentOperator(Random& r);

// What a variable alone takes, in place: ++x, x--, ~x, x~~, ?x, x?...
// and the unary operators' assignment forms (-x, !x, not x...) as statements.
// The variable stands for "@".
std::string VariableOperator(Random& r, bool statement);

// operand after op: a space after a word (NOT) or where the two would read as
// one token ("- -x" is not "--x").
std::string Spaced(const std::string& op, const std::string& operand);

}  // namespace owlet::random_spin
