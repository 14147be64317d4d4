#pragma once
// The math operations of Spin: the interpreter's operation codes of the
// operators, their assignment forms, and folding them into constants.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolchain/pasm/value.h"

namespace owlet::spin {

// The code of a binary operator ("+", "AND", ...), of a unary one ("-",
// "NOT", ...), or of an assignment operator ("+=", "<=" for "<", "AND=").
std::optional<uint8_t> BinaryCode(std::string_view op);
std::optional<uint8_t> UnaryCode(std::string_view op);
std::optional<uint8_t> AssignmentCode(std::string_view op);

// The operator of a code, as the constant folder takes it.
std::string_view OperatorOf(uint8_t code);
bool IsUnaryCode(uint8_t code);

// a op b, or op a, as the compiler computes a constant; false with error
// set when it has no value (division by zero, mixed integer and float).
bool Fold(uint8_t code, pasm::Value a, pasm::Value b, pasm::Value& out, std::string& error);

}  // namespace owlet::spin
