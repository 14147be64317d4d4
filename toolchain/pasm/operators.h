#pragma once
// The operators of constant expressions on integer and float values.

#include <string>
#include <string_view>

#include "toolchain/pasm/value.h"

namespace owlet::pasm {

// Binding strength of a binary operator (upper-case word for AND/OR), higher
// binds tighter; 0 when op is not a binary operator.
int BinaryPrecedence(std::string_view op);

// True for the prefix operators - ! ^^ || |< >|.
bool IsUnaryOperator(std::string_view op);

// Each returns false with error set when the operation has no result
// (division by zero, an operator that takes no float, mixed kinds).
bool ApplyBinary(std::string_view op, Value a, Value b, Value& out, std::string& error);
bool ApplyUnary(std::string_view op, Value a, Value& out, std::string& error);

// float(), round(), trunc() by upper-case name.
bool ApplyConversion(std::string_view name, Value a, Value& out, std::string& error);

}  // namespace owlet::pasm
