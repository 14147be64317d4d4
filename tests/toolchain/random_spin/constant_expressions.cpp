// SPDX-License-Identifier: GPL-3.0-or-later
// Number literals of every kind, and the constant expressions of CON lines
// and constant(): integer ones over literals and earlier constants, float
// ones over float literals, float() and the earlier floats (a compiler
// refuses an integer in a float expression and the other way round).
#include <cstdio>
#include <string>

#include "tests/toolchain/random_spin/object_writer.h"
#include "tests/toolchain/random_spin/spin_operators.h"

namespace owlet::random_spin {
namespace {

std::string Hex(uint32_t v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, v);
  return text;
}

// "_" between groups of n digits from the right, as people write them.
std::string Grouped(const std::string& digits, size_t n) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % n == 0) out += '_';
    out += digits[i];
  }
  return out;
}

std::string InBase(uint32_t v, uint32_t base) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + v % base));
    v /= base;
  } while (v != 0);
  return digits;
}

}  // namespace

std::string ObjectWriter::IntLiteral() {
  switch (r_.Below(14)) {
    case 0: return std::to_string(r_.Below(3));  // the three values with codes of their own
    case 1: return std::to_string(r_.Below(10));
    case 2: return std::to_string(r_.Below(1000));
    case 3: {
      const uint32_t v = r_.Long();
      return Grouped(std::to_string(v), 3);
    }
    case 4: return "$" + Hex(r_.Below(256), 2);
    case 5: return "$" + Hex(r_.Below(0x10000), 4);
    case 6: return "$FFFF_FF" + Hex(r_.Below(256), 2);  // a byte's mask, inverted
    case 7: return "$FFFF_" + Hex(r_.Below(0x10000), 4);
    case 8: {
      const uint32_t v = r_.Long();
      return "$" + Grouped(Hex(v, 8), 4);
    }
    case 9: {
      const uint32_t v = r_.Below(256);
      return "%" + Grouped(InBase(v, 2), 4);
    }
    case 10: {
      const uint32_t v = r_.Below(4096);
      return "%%" + InBase(v, 4);
    }
    case 11: {
      const uint32_t bit = r_.Below(32);
      const uint32_t minus = r_.Below(2);
      return "$" + Hex((1u << bit) - minus, 1);  // powers of two and masks of ones
    }
    case 12: {
      const char c = static_cast<char>(' ' + 1 + r_.Below(94));
      if (c == '"') return "\"!\"";
      return std::string("\"") + c + "\"";
    }
    default: {
      static const char* const kNamed[] = {"TRUE", "FALSE", "POSX", "NEGX", "RCFAST", "XTAL1", "PLL16X", "false"};
      return kNamed[r_.Below(8)];
    }
  }
}

std::string ObjectWriter::FloatLiteral() {
  static const char* const kFloats[] = {"1.0", "0.5", "1.5", "2.0", "3.14159", "0.001", "100.0",
                                        "1.0e3", "2.5e-2", "1_000.0", "0.0", "6.02e2"};
  return kFloats[r_.Below(sizeof kFloats / sizeof kFloats[0])];
}

std::string ObjectWriter::ConstExpr(int depth) {
  const uint32_t kind = depth <= 0 ? r_.Below(4) : r_.Below(10);
  if (kind == 0 && !constants_.empty()) return constants_[r_.Below(static_cast<uint32_t>(constants_.size()))];
  if (kind == 1 && !children_.empty()) {
    const Child& child = children_[r_.Below(static_cast<uint32_t>(children_.size()))];
    if (!child.face.constants.empty()) {
      const std::string& name = child.face.constants[r_.Below(static_cast<uint32_t>(child.face.constants.size()))];
      return child.name + "#" + name;
    }
  }
  if (kind == 2 && r_.Chance(30)) {
    const std::string function = r_.Chance(50) ? "round(" : "trunc(";
    return function + FloatLiteral() + ")";
  }
  if (kind < 4) return IntLiteral();
  if (kind < 6) {
    const std::string op = ConstUnaryOperator(r_);
    const std::string operand = ConstExpr(depth - 1);
    return op + Spaced(op, "(" + operand + ")");
  }
  const std::string left = ConstExpr(depth - 1);
  const std::string op = ConstBinaryOperator(r_);
  // Never a division by zero, nor NEGX / -1: either stops the reference
  // compiler with a machine fault (so does a divisor that its first pass,
  // before every name has its value, takes for 0).
  const bool division = op == "/" || op == "//";
  const std::string right = division ? std::to_string(1 + r_.Below(999)) : ConstExpr(depth - 1);
  if (r_.Chance(40)) return left + " " + op + " " + right;
  return "(" + left + " " + op + " " + right + ")";
}

// Small magnitudes, so round() and trunc() of any of them fit in a long.
std::string ObjectWriter::FloatExpr(int depth) {
  const uint32_t kind = depth <= 0 ? r_.Below(3) : r_.Below(8);
  if (kind == 0 && !floats_.empty()) return floats_[r_.Below(static_cast<uint32_t>(floats_.size()))];
  if (kind == 1) {
    const uint32_t v = r_.Below(1000);
    return "float(" + std::to_string(v) + ")";
  }
  if (kind < 4) return FloatLiteral();
  if (kind == 4) {
    const std::string operand = FloatExpr(depth - 1);
    return "-(" + operand + ")";
  }
  static const char* const kOps[] = {"+", "-", "*", "/"};
  const std::string left = FloatExpr(depth - 1);
  const std::string op = kOps[r_.Below(4)];
  const std::string right = op == std::string("/") ? std::string("2.0") : FloatExpr(depth - 1);
  return "(" + left + " " + op + " " + right + ")";
}

}  // namespace owlet::random_spin
