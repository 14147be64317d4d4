// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time expressions of methods: every operator, literal kind and kind
// of operand (variables of each size, array elements, DAT labels, addresses,
// registers, calls, lookup/lookdown, constant(), assignments inside).
#include <string>

#include "tests/toolchain/random_spin/object_writer.h"
#include "tests/toolchain/random_spin/spin_operators.h"

namespace owlet::random_spin {
namespace {

// Grows random run-time Spin expressions as text, by recursion over a depth budget. Expr chooses
// between a leaf, a unary, a binary and a special form, and the compound forms come back to it
// with a smaller depth until Leaf ends the branch. Leaf and Target pick from the names collected
// in constants_, vars_, hubLabels_, params_, locals_ and the like, so those lists must be filled
// before an expression is asked for. Where two random draws feed one string, they stand in
// separate statements: C++ leaves the order of operands open, and a seed must give the same text
// under any compiler.
std::string Replace(std::string pattern, const std::string& variable) {
  // The '@' marks where the variable goes, and just the first one is replaced. The pattern must
  // have one: otherwise at is npos and replace throws std::out_of_range.
  const size_t at = pattern.find('@');
  return pattern.replace(at, 1, variable);
}

// outa, dira[5]: a register or a field of one, which has no address.
bool IsRegister(const std::string& target) { return target.rfind("out", 0) == 0 || target.rfind("dir", 0) == 0; }

// The list must not be empty, as there would be no element to return. Callers test for that first,
// or know the list is filled, as Call does with methods_.
template <typename T>
const T& PickOf(Random& r, const std::vector<T>& items) {
  return items[r.Below(static_cast<uint32_t>(items.size()))];
}

}  // namespace

std::string ObjectWriter::Expr(int depth) {
  // LookList passes depth - 2, so the depth can arrive below zero as well as at it.
  if (depth <= 0) return Leaf();
  // Of 20 draws, 6 give a leaf, 3 a unary, 8 a binary and 3 a special form.
  const uint32_t kind = r_.Below(20);
  if (kind < 6) return Leaf();
  if (kind < 9) return Unary(depth);
  if (kind < 17) return Binary(depth);
  return Special(depth);
}

// Leaf takes no depth, yet it can recurse through Target's indexes and through the memory form
// below. The chain ends because most draws give a plain name or literal.
std::string ObjectWriter::Leaf() {
  switch (r_.Below(20)) {
    case 0:
    case 1:
    case 2: return IntLiteral();
    case 3: {
      const std::string literal = IntLiteral();
      return "-" + literal;  // a minus before a literal
    }
    case 4: return r_.Chance(50) ? FloatLiteral() : "-" + FloatLiteral();
    case 5:
      if (!constants_.empty()) {
        const std::string sign = r_.Chance(30) ? "-" : "";
        return sign + PickOf(r_, constants_);
      }
      return IntLiteral();
    case 6:
      if (!floats_.empty()) return PickOf(r_, floats_);
      return FloatLiteral();
    case 7:
      // Each child with constants gets its own 70% draw, in order. With two such children the
      // first is taken 70% of the time, the second 21%, and 9% end in the literal.
      for (const Child& child : children_)
        if (!child.face.constants.empty() && r_.Chance(70)) return child.name + "#" + PickOf(r_, child.face.constants);
      return IntLiteral();
    case 8:
    case 9:
    case 10:
    case 11: return Target();
    case 12:
      if (!hubLabels_.empty()) {
        const std::string name = PickOf(r_, hubLabels_);
        return r_.Chance(70) ? name : "@" + name;
      }
      return Target();
    case 13: {
      const std::string target = Target();
      // Taking the address of a register is not valid Spin, so it is used by value.
      return IsRegister(target) ? target : "@" + target;
    }
    case 14: {
      // In contrast to @, the @@ operator adds the object's base to a value, so a register may
      // follow it.
      const std::string target = Target();
      return "@@" + target;
    }
    case 15: {
      static const char* const kRegisters[] = {"cnt", "ina", "outa", "dira", "phsa", "frqb", "ina[3]",
                                               "ina[7..4]", "ina[0..2]", "par", "ctra", "vscl"};
      return kRegisters[r_.Below(12)];
    }
    case 16: {
      static const char* const kSystem[] = {"chipver", "clkfreq", "clkmode", "cogid"};
      return kSystem[r_.Below(4)];
    }
    case 17: {
      if (!strings_) return IntLiteral();
      static const char* const kStrings[] = {"\"A\"", "\"hello\"", "\"a\", 13, 10", "\"x\", 7", "\" \""};
      return std::string("string(") + kStrings[r_.Below(5)] + ")";
    }
    case 18: {
      static const char* const kMemory[] = {"byte", "word", "long"};
      const std::string size = kMemory[r_.Below(3)];
      const std::string address = Target();
      const std::string index = Leaf();
      // A register gives no base address, so the index alone serves as the address. With long, v2
      // and 5 the result is long[@v2][5], with outa it is long[5].
      if (IsRegister(address)) return size + "[" + index + "]";
      return size + "[@" + address + "][" + index + "]";
    }
    default: return std::to_string(r_.Below(8));
  }
}

// A leaf without string(), for the places the reference compiler compiles
// twice (an array's or an object array's index, coginit's cog): a string()
// there makes it lose the bytes of the statement's other strings (their
// addresses point past the object), a fault no program relies on.
std::string ObjectWriter::StringFreeLeaf() {
  // The old value is put back rather than true, because calls nest (an index may hold another
  // indexed target) and an outer caller may already have barred strings.
  const bool strings = strings_;
  strings_ = false;
  std::string index = Leaf();
  strings_ = strings;
  return index;
}

// A variable, array element, DAT label or register, to read or to assign.
std::string ObjectWriter::Target() {
  // An empty list passes its draws on to the next test: without locals, 0 to 2 go to the
  // parameters, and without those to the VAR variables. The result variable takes 5, 11 and
  // whatever finds no list, so there is something to return in each case.
  const uint32_t kind = r_.Below(12);
  if (kind < 3 && !locals_.empty()) {
    const Variable& v = PickOf(r_, locals_);
    if (v.count == 0) return v.name;
    const std::string index = StringFreeLeaf();
    return v.name + "[" + index + "]";
  }
  if (kind < 5 && !params_.empty()) return PickOf(r_, params_);
  if (kind == 5) return result_;
  if (kind < 9 && !vars_.empty()) {
    const Variable& v = PickOf(r_, vars_);
    if (v.count == 0) {
      if (v.size > 1 && r_.Chance(15)) {
        // A part of it: a byte of a word or long, or a word of a long.
        const bool word = v.size == 4 && r_.Chance(40);
        // The part stays inside the variable: 0 or 1 for a word of a long, 0 to 3 for a byte of a
        // long, 0 or 1 for a byte of a word.
        const uint32_t part = r_.Below(word ? 2 : v.size);
        return v.name + (word ? ".word[" : ".byte[") + std::to_string(part) + "]";
      }
      return v.name;
    }
    const std::string index = StringFreeLeaf();
    return v.name + "[" + index + "]";
  }
  if (kind == 9 && !hubLabels_.empty()) {
    const std::string name = PickOf(r_, hubLabels_);
    if (r_.Chance(50)) return name;
    const uint32_t index = r_.Below(3);
    return name + "[" + std::to_string(index) + "]";
  }
  if (kind == 10) {
    static const char* const kFields[] = {"outa", "dira", "outa[3..0]", "dira[5]", "outa[16..23]", "outa[1]"};
    return kFields[r_.Below(6)];
  }
  return result_;
}

std::string ObjectWriter::Unary(int depth) {
  // These operators change their operand, so they need a target that can be assigned, not a whole
  // expression.
  if (r_.Chance(30)) {
    const std::string pattern = VariableOperator(r_, false);
    const std::string target = Target();
    return Replace(pattern, target);
  }
  const std::string op = ConstUnaryOperator(r_);
  const std::string operand = Expr(depth - 1);
  // In parentheses the operator covers the whole operand. Without them Spin's precedence decides
  // how much of it the operator takes.
  if (r_.Chance(50)) return op + Spaced(op, "(" + operand + ")");
  return op + Spaced(op, operand);
}

std::string ObjectWriter::Binary(int depth) {
  const std::string left = Expr(depth - 1);
  const std::string op = ConstBinaryOperator(r_);
  const std::string right = Expr(depth - 1);
  // Without parentheses the text need not group as it was built: left 1 + 2, operator * and right
  // 3 give 1 + 2 * 3, which is 7 and not 9. That puts the compiler's precedence to work.
  if (r_.Chance(40)) return left + " " + op + " " + right;
  return "(" + left + " " + op + " " + right + ")";
}

std::string ObjectWriter::Special(int depth) {
  switch (r_.Below(8)) {
    case 0:
    case 1: return Call(depth);
    case 2: {
      static const char* const kLooks[] = {"lookup", "lookupz", "lookdown", "lookdownz"};
      const std::string look = kLooks[r_.Below(4)];
      const std::string index = Expr(depth - 1);
      const std::string list = LookList(depth);
      return look + "(" + index + ": " + list + ")";
    }
    case 3: {
      const std::string target = Target();
      const std::string op = AssignmentOperator(r_);
      const std::string value = Expr(depth - 1);
      return "(" + target + " " + op + " " + value + ")";
    }
    case 4: {
      // What stands in constant() is worked out at compile time, so it comes from the constant
      // writers with a small depth of their own, not from Expr, which may name variables.
      if (r_.Chance(25)) {
        const std::string value = FloatExpr(1);
        return "constant(" + value + ")";
      }
      const std::string value = ConstExpr(2);
      return "constant(" + value + ")";
    }
    case 5: {
      const std::string a = Leaf();
      return "strsize(" + a + ")";
    }
    case 6: {
      const std::string a = Leaf();
      const std::string b = Leaf();
      return "strcomp(" + a + ", " + b + ")";
    }
    default: {
      const std::string operand = Expr(depth - 1);
      return "(" + operand + ")";
    }
  }
}

// A method of this object (perhaps under an abort trap) or of a child.
std::string ObjectWriter::Call(int depth) {
  const std::string trap = r_.Chance(15) ? "\\" : "";
  if (!children_.empty() && r_.Chance(40)) {
    const Child& child = PickOf(r_, children_);
    if (!child.face.pubs.empty()) {
      const Method& m = PickOf(r_, child.face.pubs);
      std::string object = child.name;
      if (child.count > 0) {
        const std::string index = StringFreeLeaf();
        object += "[" + index + "]";
      }
      const std::string args = Arguments(m.params, depth);
      return trap + object + "." + m.name + args;
    }
  }
  // The pick may be the very method being written, so the generated calls can be recursive.
  const Method& m = PickOf(r_, methods_);
  const std::string args = Arguments(m.params, depth);
  return trap + m.name + args;
}

std::string ObjectWriter::Arguments(int count, int depth) {
  // Spin writes a call without arguments as the bare name, with no empty parentheses.
  if (count == 0) return "";
  std::string out = "(";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    out += Expr(depth - 1);
  }
  return out + ")";
}

// The values of a lookup or lookdown: expressions, ranges and strings.
std::string ObjectWriter::LookList(int depth) {
  const uint32_t count = 1 + r_.Below(5);
  std::string out;
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    const uint32_t kind = r_.Below(6);
    if (kind == 0) {
      // The two ends are drawn independently, so a range may run downwards.
      const std::string from = Leaf();
      const std::string to = Leaf();
      out += from + ".." + to;
    } else if (kind == 1) {
      out += "\"abc\"";
    } else {
      // Up to five items multiply the size of the text, so they lose two levels of depth instead
      // of one.
      out += Expr(depth - 2);
    }
  }
  return out;
}

}  // namespace owlet::random_spin
