// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes one random Spin object: CON (constants, floats, enumerations), VAR,
// OBJ (children written before it), PUB and PRI methods, and DAT (data of
// mixed sizes, PASM, org, res, fit). Every name the object makes it declares
// first, so what it writes is valid Spin; what the reference compiler still
// refuses the sweep counts apart.
//
// Names carry a prefix per kind (k constants, e enumerations, f floats, v
// variables, m methods, p parameters, l locals, d data labels, x code
// labels, s subroutines, o objects), so no two kinds meet, whatever the case.

#include <string>
#include <vector>

#include "tests/support/seeded_random.h"

namespace owlet::random_spin {

using Random = owlet::testing::SeededRandom;

struct Method {
  std::string name;
  int params = 0;
};

// What another object sees of one: its file and its PUB methods and constants.
struct ObjectFace {
  std::string file;  // without ".spin"
  std::vector<Method> pubs;
  std::vector<std::string> constants;
};

// A child in an OBJ block: the name, how many (0: not an array), its face.
struct Child {
  std::string name;
  int count = 0;
  ObjectFace face;
};

// Named by the program, written into the object's folder beside it.
struct ExtraFile {
  std::string name;
  std::string bytes;
};

class ObjectWriter {
public:
  // top: the program's top object (it may set the clock and the stack).
  ObjectWriter(Random& random, std::string file, bool top, std::vector<Child> children);

  std::string Write();
  const ObjectFace& Face() const { return face_; }
  const std::vector<ExtraFile>& Extras() const { return extras_; }

private:
  struct Variable {
    std::string name;
    int size = 4;   // 1, 2 or 4 bytes
    int count = 0;  // elements; 0: not an array
  };
  struct DatLabel {
    std::string name;
    bool longAligned = false;  // so it has a cog address
    bool inHub = true;         // false on res, which Spin code cannot name
  };

  // Sections (object_writer.cpp).
  void Con();
  void Var();
  void Obj();
  void MethodBody(const Method& m, bool pub);
  void Line(int indent, const std::string& text);

  // Literals and constant expressions (constant_expressions.cpp).
  std::string IntLiteral();
  std::string FloatLiteral();
  std::string ConstExpr(int depth);
  std::string FloatExpr(int depth);

  // Run-time expressions (expressions.cpp).
  std::string Expr(int depth);
  std::string Leaf();
  std::string Unary(int depth);
  std::string Binary(int depth);
  std::string Special(int depth);
  std::string Target();
  std::string StringFreeLeaf();
  std::string Call(int depth);
  std::string Arguments(int count, int depth);
  std::string LookList(int depth);

  // Statements (statements.cpp).
  void Block(int indent, int depth, bool inRepeat);
  void Statement(int indent, int depth, bool inRepeat);
  void Simple(int indent, int depth);
  void If(int indent, int depth, bool inRepeat);
  void Repeat(int indent, int depth);
  void Case(int indent, int depth, bool inRepeat);
  void Builtin(int indent, int depth);

  // DAT (dat_section.cpp).
  void Dat();
  void DatData(const std::string& label);
  void DatInstruction(const std::string& label);
  std::string CogOperand(bool source);
  std::string NewLabel();
  void Org(const std::string& label);
  void Align(int size);

  Random& r_;
  bool top_;
  std::vector<Child> children_;
  ObjectFace face_;
  std::vector<ExtraFile> extras_;
  std::string out_;

  std::vector<std::string> constants_;  // integer: CON names, enumerations
  std::vector<std::string> floats_;
  std::vector<Variable> vars_;
  std::vector<Method> methods_;  // PUB and PRI, this object's
  std::vector<DatLabel> labels_;
  std::vector<std::string> hubLabels_;  // those of labels_ that Spin code may name
  std::vector<std::string> codeLabels_;  // long-aligned labels of the code, jump targets
  int nextLabel_ = 0;

  // The method being written: its parameters, locals and result's name.
  std::vector<std::string> params_;
  std::vector<Variable> locals_;
  std::string result_;
  int statements_ = 0;  // left in the method's budget
  bool strings_ = true;  // string() may stand here (not in repeat's from, to, step)

  // Where DAT stands: its byte offset, the org's value and byte offset, and
  // the longs reserved since the org.
  int hub_ = 0;
  int org_ = 0;
  int orgHub_ = 0;
  int reserved_ = 0;
};

}  // namespace owlet::random_spin
