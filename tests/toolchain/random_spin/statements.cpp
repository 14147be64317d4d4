// SPDX-License-Identifier: GPL-3.0-or-later
// The statements of a method body, by indentation as Spin reads them:
// assignments of every form, calls, if/elseif/else, each form of repeat with
// quit and next, case with lists, ranges and other, the built-in commands,
// return and abort.
#include <string>

#include "tests/toolchain/random_spin/object_writer.h"
#include "tests/toolchain/random_spin/spin_operators.h"

namespace owlet::random_spin {

// Writes at least one statement even when the budget in statements_ is spent, so a header such as
// "if" is never left without a body. With budget left it writes one to three.
void ObjectWriter::Block(int indent, int depth, bool inRepeat) {
  const uint32_t count = statements_ > 0 ? 1 + r_.Below(3) : 1;
  for (uint32_t i = 0; i < count; ++i) Statement(indent, depth, inRepeat);
}

void ObjectWriter::Statement(int indent, int depth, bool inRepeat) {
  // The budget is shared by all nested blocks and may fall below zero. From then on, as at depth 3
  // and deeper, kind is 0 without a draw, which leads to Simple; that opens no block, so the
  // recursion ends.
  --statements_;
  const uint32_t kind = depth >= 3 || statements_ < 0 ? 0 : r_.Below(20);
  if (kind < 10) return Simple(indent, depth);
  if (kind < 12) return If(indent, depth, inRepeat);
  if (kind < 14) return Repeat(indent, depth);
  if (kind < 15) return Case(indent, depth, inRepeat);
  if (kind < 17) return Builtin(indent, depth);
  // Outside a repeat, kinds 17 and 18 fall through to return and abort, since quit and next belong
  // to a loop.
  if (kind < 19 && inRepeat) return Line(indent, r_.Chance(60) ? "quit" : "next");
  if (r_.Chance(50)) {
    // The value is drawn into a local before the draw that picks the keyword. C++ leaves the order
    // of operands in one expression open, so two draws in it could give other programs with
    // another compiler. The same holds for the locals in the methods below.
    const std::string value = Expr(2);
    return Line(indent, r_.Chance(80) ? "return " + value : "abort " + value);
  }
  return Line(indent, r_.Chance(80) ? "return" : "abort");
}

void ObjectWriter::Simple(int indent, int depth) {
  const uint32_t kind = r_.Below(20);
  if (kind < 8) {
    const std::string target = Target();
    const std::string op = AssignmentOperator(r_);
    // The expression's argument shrinks with nesting: 3 at depths 0 and 1, 2 at depths 2 and 3.
    const std::string value = Expr(3 - depth / 2);
    // A space inside the operator ("x / =y") is rare, and read as one.
    if (op == "/=" && Spaced(op, value) == value && r_.Chance(5)) return Line(indent, target + " / =" + value);
    return Line(indent, target + " " + op + " " + value);
  }
  if (kind < 11) {
    const std::string pattern = VariableOperator(r_, true);
    const std::string target = Target();
    // The target replaces the "@" of the pattern: "NOT @" with x gives "NOT x".
    return Line(indent, pattern.substr(0, pattern.find('@')) + target + pattern.substr(pattern.find('@') + 1));
  }
  if (kind < 15) {
    const std::string call = Call(2);
    return Line(indent, call);
  }
  if (kind < 17) {
    const std::string first = Target();
    const std::string second = Target();
    const std::string value = Expr(2);
    return Line(indent, first + " := " + second + " := " + value);
  }
  const std::string target = Target();
  const std::string value = Expr(2);
  return Line(indent, target + " := " + value);
}

void ObjectWriter::If(int indent, int depth, bool inRepeat) {
  const std::string condition = Expr(2);
  Line(indent, (r_.Chance(85) ? "if " : "ifnot ") + condition);
  Block(indent + 1, depth + 1, inRepeat);
  const uint32_t elseifs = r_.Below(3);
  for (uint32_t i = 0; i < elseifs; ++i) {
    const std::string other = Expr(2);
    Line(indent, (r_.Chance(85) ? "elseif " : "elseifnot ") + other);
    Block(indent + 1, depth + 1, inRepeat);
  }
  if (r_.Chance(50)) {
    Line(indent, "else");
    Block(indent + 1, depth + 1, inRepeat);
  }
}

// The forms with their condition in the header break out of the switch and share the block at the
// end. The default, drawn for 4 to 6 less the case 4 above it, writes its own block and returns,
// because its condition follows the body.
void ObjectWriter::Repeat(int indent, int depth) {
  switch (r_.Below(7)) {
    case 0: Line(indent, "repeat"); break;
    case 1:
    case 2: {
      const std::string count = Expr(1);
      Line(indent, "repeat " + count);
      break;
    }
    case 3: {
      // strings_ is off only while the parts of this header are drawn, and on again before the
      // body is written.
      strings_ = false;
      const std::string variable = Target();
      const std::string from = Expr(1);
      const std::string to = Expr(1);
      std::string line = "repeat " + variable + " from " + from + " to " + to;
      if (r_.Chance(50)) {
        const std::string step = Expr(1);
        line += " step " + step;
      }
      strings_ = true;
      Line(indent, line);
      break;
    }
    case 4: {
      const std::string condition = Expr(2);
      Line(indent, (r_.Chance(50) ? "repeat while " : "repeat until ") + condition);
      break;
    }
    default: {
      Line(indent, "repeat");
      // The body comes before the condition is drawn, so draws follow the order of the text. The
      // true lets the body hold quit and next.
      Block(indent + 1, depth + 1, true);
      const std::string condition = Expr(2);
      return Line(indent, (r_.Chance(50) ? "while " : "until ") + condition);
    }
  }
  Block(indent + 1, depth + 1, true);
}

// Writes one to four items and perhaps "other". A case is no loop, so inRepeat passes through
// unchanged: quit and next appear in it only if a repeat encloses it.
void ObjectWriter::Case(int indent, int depth, bool inRepeat) {
  const std::string subject = Expr(2);
  Line(indent, "case " + subject);
  const uint32_t items = 1 + r_.Below(4);
  bool left = false;
  for (uint32_t i = 0; i < items; ++i) {
    std::string match;
    const uint32_t values = 1 + r_.Below(3);
    for (uint32_t k = 0; k < values; ++k) {
      if (k > 0) match += ", ";
      if (r_.Chance(30)) {
        const std::string from = Expr(0);
        const std::string to = Expr(0);
        match += from + ".." + to;
      } else {
        match += Expr(1);
      }
    }
    // Rare: items from one on a column left of the first (never right of
    // the item above: that would be a statement of its block), and a block
    // statement on the item's own line (the block below it is the item's).
    if (i > 0 && !left) left = r_.Chance(2);
    // Once left is set it stays set, so the later items and "other" keep the same column.
    std::string item = match + ":";
    bool block = true;
    if (r_.Chance(40)) {
      if (r_.Chance(2)) {
        // block stays true here, so the lines below the item are still written.
        item += " repeat 2";
      } else {
        // Simple can only append to out_, so its line is written there, copied without the closing
        // newline, and cut off again by the resize. This relies on Simple writing exactly one
        // line.
        const size_t before = out_.size();
        Simple(0, depth + 1);
        item += " " + out_.substr(before, out_.size() - before - 1);
        out_.resize(before);
        block = false;
      }
    }
    Line(indent + 1, item);
    // Removes the one space before the item. The 2 covers the newline and that space: with "1:" at
    // the end of out_, the character erased is the fourth from the end.
    if (left) out_.erase(out_.size() - item.size() - 2, 1);
    if (block) Block(indent + 2, depth + 1, inRepeat);
  }
  if (r_.Chance(50)) {
    Line(indent + 1, "other:");
    // The same step for "other:", six characters plus the newline and the space.
    if (left) out_.erase(out_.size() - 8, 1);
    Block(indent + 2, depth + 1, inRepeat);
  }
}

void ObjectWriter::Builtin(int indent, int depth) {
  switch (r_.Below(10)) {
    case 0: {
      const std::string delay = Expr(1);
      return Line(indent, "waitcnt(" + delay + " + cnt)");
    }
    case 1:
    case 2: {
      static const char* const kFills[] = {"bytefill", "wordfill", "longfill", "bytemove", "wordmove", "longmove"};
      const std::string name = kFills[r_.Below(6)];
      const std::string to = Target();
      const std::string value = Expr(1);
      const std::string count = Expr(0);
      // A target whose text starts with "out" or "dir" is passed as it stands; the others are
      // passed by address.
      const std::string address = to.rfind("out", 0) == 0 || to.rfind("dir", 0) == 0 ? to : "@" + to;
      return Line(indent, name + "(" + address + ", " + value + ", " + count + ")");
    }
    case 3: {
      // The call needs a variable for its stack, and there is no element to pick from an empty
      // list. Simple stands in, so the statement still gets its line. The code labels below are
      // guarded the same way.
      if (vars_.empty()) return Simple(indent, depth);
      const Method& m = methods_[r_.Below(static_cast<uint32_t>(methods_.size()))];
      const std::string args = Arguments(m.params, 1);
      const std::string stack = vars_[r_.Below(static_cast<uint32_t>(vars_.size()))].name;
      if (r_.Chance(90)) return Line(indent, "cognew(" + m.name + args + ", @" + stack + ")");
      // Drawn only on the rarer coginit path, after the stack has been picked.
      const std::string cog = StringFreeLeaf();
      return Line(indent, "coginit(" + cog + ", " + m.name + args + ", @" + stack + ")");
    }
    case 4: {
      if (codeLabels_.empty()) return Simple(indent, depth);
      const std::string entry = codeLabels_[r_.Below(static_cast<uint32_t>(codeLabels_.size()))];
      const std::string par = Expr(1);
      return Line(indent, "cognew(@" + entry + ", " + par + ")");
    }
    case 5: {
      static const char* const kCommands[] = {"cogstop", "lockclr", "lockret", "lockset"};
      const std::string name = kCommands[r_.Below(4)];
      const std::string operand = Expr(1);
      return Line(indent, name + "(" + operand + ")");
    }
    case 6: {
      const std::string state = Expr(1);
      const std::string mask = Expr(1);
      return Line(indent, (r_.Chance(50) ? "waitpeq(" : "waitpne(") + state + ", " + mask + ", 0)");
    }
    case 7: {
      const std::string colors = Expr(1);
      const std::string pixels = Expr(1);
      return Line(indent, "waitvid(" + colors + ", " + pixels + ")");
    }
    case 8: {
      const std::string pins = r_.Chance(50) ? "outa[" : "dira[";
      // The two ends are drawn independently from 0 to 31, so the range may run either way or name
      // a single pin, as in outa[3..17] or outa[5..5].
      const uint32_t high = r_.Below(32);
      const uint32_t low = r_.Below(32);
      const std::string value = Expr(1);
      return Line(indent, pins + std::to_string(high) + ".." + std::to_string(low) + "] := " + value);
    }
    default: {
      const std::string mode = Expr(0);
      const std::string frequency = Expr(0);
      return Line(indent, "clkset(" + mode + ", " + frequency + ")");
    }
  }
}

}  // namespace owlet::random_spin
