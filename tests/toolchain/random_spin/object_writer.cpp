// SPDX-License-Identifier: GPL-3.0-or-later
// The object as a whole: its sections, and the methods' declarations.
#include "tests/toolchain/random_spin/object_writer.h"

#include <utility>

namespace owlet::random_spin {

// Builds the text of one Spin object. Write fixes the methods' names and parameter counts, then
// has each section written through Line into the shared out_ and moves the text away before the
// next begins. The sections also record the names they declare, which the method bodies draw on,
// so the bodies are generated last even where they are placed earlier in the file. The lists are
// not reset between calls, so a writer serves for one Write, after which Face describes the object
// to a parent.
ObjectWriter::ObjectWriter(Random& random, std::string file, bool top, std::vector<Child> children)
    : r_(random), top_(top), children_(std::move(children)) {
  face_.file = std::move(file);
}

void ObjectWriter::Line(int indent, const std::string& text) {
  // Spin reads block structure from indentation, two spaces a level here. The indent must not be
  // negative, since the cast would make it a huge length.
  out_.append(static_cast<size_t>(indent) * 2, ' ');
  out_ += text;
  out_ += '\n';
}

std::string ObjectWriter::Write() {
  // The methods' names come first: any method may call any other.
  const uint32_t count = 1 + r_.Below(4);
  for (uint32_t i = 0; i < count; ++i) {
    // A Spin program starts in the first method of its top object, where no caller passes
    // arguments, so that method takes none.
    const uint32_t params = i == 0 && top_ ? 0 : r_.Below(4);
    methods_.push_back({"m" + std::to_string(i), static_cast<int>(params)});
  }
  std::vector<bool> pub(count, true);
  // The loop starts at 1 to keep m0 public, so an object has at least one method that a parent can
  // call.
  for (uint32_t i = 1; i < count; ++i) pub[i] = r_.Chance(50);
  for (uint32_t i = 0; i < count; ++i)
    if (pub[i]) face_.pubs.push_back(methods_[i]);

  Con();
  std::string con = std::move(out_);
  // A moved-from string has no specified content, so it is cleared before the next section appends
  // to it.
  out_.clear();
  Var();
  std::string var = std::move(out_);
  out_.clear();
  Obj();
  std::string obj = std::move(out_);
  out_.clear();
  const bool dat = r_.Chance(80);
  if (dat) Dat();
  std::string datText = std::move(out_);
  out_.clear();
  for (uint32_t i = 0; i < count; ++i) MethodBody(methods_[i], pub[i]);
  std::string methods = std::move(out_);
  out_.clear();

  // Sections in any order, but the first method stays first.
  const uint32_t order = r_.Below(3);
  if (order == 0) return con + var + obj + datText + methods;
  if (order == 1) return obj + methods + var + datText + con;
  return var + con + methods + obj + datText;
}

void ObjectWriter::Con() {
  Line(0, r_.Chance(20) ? "con" : "CON");
  if (top_ && r_.Chance(60)) {
    static const char* const kModes[] = {"xtal1 + pll16x", "XTAL1 + PLL8X", "rcfast", "xinput", "xtal2 + pll4x",
                                         "RCSLOW"};
    const uint32_t mode = r_.Below(6);
    Line(1, std::string("_clkmode = ") + kModes[mode]);
    // Modes 2 and 5, rcfast and RCSLOW, run from the internal oscillator and have no crystal
    // frequency to state.
    if (mode != 2 && mode != 5) Line(1, r_.Chance(50) ? "_xinfreq = 5_000_000" : "_clkfreq = 80_000_000");
  }
  if (top_ && r_.Chance(20)) Line(1, "_stack = " + std::to_string(16 + r_.Below(100)));
  const uint32_t lines = 1 + r_.Below(6);
  for (uint32_t i = 0; i < lines; ++i) {
    const uint32_t kind = r_.Below(6);
    if (kind == 0) {
      // An enumeration: #start, names, some taking more than one value.
      const std::string start = r_.Chance(50) ? "0" : IntLiteral();
      std::string line = "#" + start;
      const uint32_t names = 1 + r_.Below(4);
      std::vector<std::string> made;
      for (uint32_t k = 0; k < names; ++k) {
        // The new names wait in made, so the number counts both lists: with three constants
        // recorded and one name made, the next is e4.
        made.push_back("e" + std::to_string(constants_.size() + made.size()));
        line += ", " + made.back();
        // The bracket says how far the count moves on after this name: in #0, e0[3], e1 the second
        // name is 3. A 0 gives the next name the same value.
        if (r_.Chance(25)) line += "[" + std::to_string(r_.Below(4)) + "]";
      }
      Line(1, line);
      for (std::string& name : made) constants_.push_back(std::move(name));
    } else if (kind == 1) {
      const std::string value = FloatExpr(1);
      const std::string name = "f" + std::to_string(floats_.size());
      Line(1, name + " = " + value);
      floats_.push_back(name);
    } else {
      // The value is drawn before its name is recorded, so a constant cannot be defined by itself.
      // The same holds for both values of a shared line.
      const std::string value = ConstExpr(2);
      const std::string name = "k" + std::to_string(constants_.size());
      if (r_.Chance(20)) {
        // Two on one line.
        const std::string second = ConstExpr(1);
        const std::string next = "k" + std::to_string(constants_.size() + 1);
        Line(1, name + " = " + value + ", " + next + " = " + second);
        constants_.push_back(name);
        constants_.push_back(next);
        continue;
      }
      Line(1, name + " = " + value);
      constants_.push_back(name);
    }
  }
  // Only integer constants reach the face; the names in floats_ stay private to this object.
  for (const std::string& name : constants_)
    if (name[0] == 'k' || name[0] == 'e') face_.constants.push_back(name);
}

void ObjectWriter::Var() {
  Line(0, "VAR");
  static const char* const kSizes[] = {"byte", "word", "long"};
  const uint32_t lines = 1 + r_.Below(4);
  for (uint32_t i = 0; i < lines; ++i) {
    const uint32_t sizeIndex = r_.Below(3);
    std::string line = std::string(kSizes[sizeIndex]) + " ";
    const uint32_t names = 1 + r_.Below(3);
    for (uint32_t k = 0; k < names; ++k) {
      // The shift turns the index into bytes: 0, 1 and 2 give 1, 2 and 4, in step with kSizes.
      Variable v{"v" + std::to_string(vars_.size()), 1 << sizeIndex, 0};
      // Arrays large enough, now and then, that what follows lies past the
      // offsets of one byte.
      if (r_.Chance(35)) v.count = static_cast<int>(r_.Chance(20) ? 1 + r_.Below(80) : 1 + r_.Below(8));
      if (k > 0) line += ", ";
      line += v.name;
      if (v.count > 0) line += "[" + std::to_string(v.count) + "]";
      vars_.push_back(v);
    }
    Line(1, line);
  }
}

void ObjectWriter::Obj() {
  if (children_.empty()) return;
  Line(0, "OBJ");
  for (const Child& child : children_) {
    const std::string array = child.count > 0 ? "[" + std::to_string(child.count) + "]" : "";
    Line(1, child.name + array + " : \"" + child.face.file + "\"");
  }
}

void ObjectWriter::MethodBody(const Method& m, bool pub) {
  std::string line = std::string(pub ? "PUB " : "PRI ") + m.name;
  // Expressions pick from these lists, so names of the previous method must go before this one's
  // are added.
  params_.clear();
  locals_.clear();
  if (m.params > 0) {
    line += "(";
    for (int i = 0; i < m.params; ++i) {
      params_.push_back("p" + std::to_string(i));
      line += (i > 0 ? ", " : "") + params_.back();
    }
    line += ")";
  }
  // A method's return variable is called result in Spin unless the declaration names another, so
  // the header changes only for r.
  result_ = r_.Chance(30) ? "r" : "result";
  if (result_ == "r") line += " : r";
  // Now and then more locals than the short codes reach (eight longs), and
  // arrays that put the rest past a byte's offsets.
  const uint32_t locals = r_.Chance(15) ? 4 + r_.Below(8) : r_.Below(4);
  for (uint32_t i = 0; i < locals; ++i) {
    Variable v{"l" + std::to_string(i), 4, 0};
    if (r_.Chance(25)) v.count = static_cast<int>(r_.Chance(15) ? 1 + r_.Below(40) : 1 + r_.Below(4));
    line += (i == 0 ? " | " : ", ") + v.name;
    if (v.count > 0) line += "[" + std::to_string(v.count) + "]";
    locals_.push_back(v);
  }
  Line(0, line);
  // The budget is 4 to 15 statements, shared with nested blocks. The loop below relies on
  // Statement lowering it, or it would not end.
  statements_ = static_cast<int>(4 + r_.Below(12));
  while (statements_ > 0) Statement(1, 0, false);
  Line(0, "");
}

}  // namespace owlet::random_spin
