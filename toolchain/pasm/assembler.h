#pragma once
// The state the passes of the assembler share, and the steps that make them.
// Internal to the library: users include pasm.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolchain/front/expression.h"
#include "toolchain/front/source_lines.h"
#include "toolchain/front/token.h"
#include "toolchain/front/value.h"
#include "toolchain/front/words.h"
#include "toolchain/pasm/pasm.h"

#include "p8x32a/memory.h"

namespace owlet::p8x32a {
struct Mnemonic;
}

namespace owlet::pasm {

// The front end's pieces the assembler's steps read with.
using front::Cursor;
using front::EvalContext;
using front::EvalResult;
using front::FindPredefined;
using front::IsReserved;
using front::Lookup;
using front::Section;
using front::Signed;
using front::SourceLine;
using front::Tok;
using front::Token;
using front::Upper;
using front::Value;

// A line's label waits for its statement, which aligns the address first
// (a long after bytes, an org after bytes); a label alone on its line names
// the place where it stands.
struct PendingLabel {
  const Token* name = nullptr;
  int line = 0;
};

// Foreign: a constant that needs another object's constant; this file's own
// DAT may not use it.
enum class SymbolKind { Constant, Label, Foreign };

struct Symbol {
  Value value;  // constants: the value; labels: the cog address
  SymbolKind kind = SymbolKind::Constant;
  int line = 0;
  int column = 0;
  int pass = 0;      // labels: the DAT pass that last placed it
  uint32_t hub = 0;  // labels: offset in the DAT image
  std::string foreign;  // Foreign: the other object's constant it needs ("uart#BAUD")
  int size = 4;         // labels: the size of the data they name
  bool notLong = false;  // labels: placed after bytes or words, off a long: no cog address
  // Constants: the first CON item (in source order) that gave the value at
  // its turn, from what came before it alone; -1 when none did.
  int64_t firstItem = -1;
};

// The hub RAM the image has to fit in, and the cog RAM below the special
// registers, where org and res may reach.
constexpr int64_t kHubBytes = p8x32a::kHubRamBytes;
constexpr int64_t kCodeLongs = p8x32a::kCodeLongs;

struct Assembler {
  Assembler(Program& p, const std::vector<SourceLine>& l) : program(p), lines(l) {}

  Program& program;
  const std::vector<SourceLine>& lines;
  front::ObjectConstantLookup objects;  // "name#CONSTANT", when the caller knows the children
  DataFileReader files;                 // the files of "file" directives
  std::unordered_map<std::string, std::string> fileBytes;  // each read once, for every pass
  std::unordered_map<std::string, Symbol> symbols;
  bool report = false;  // errors are kept only in the pass that reports them
  int pass = 0;
  bool final = false;   // the DAT pass that emits and reports

  // Where the DAT starts in the object, after its header and method and
  // object tables; unknown (-1) with the reason in datUnknown.
  int64_t datStart = 0;
  std::string datUnknown;

  // The values that decide the layout (org, res, counts) by the first token
  // of their expression, this pass and the one before: the passes go on
  // while a forward reference among them still moves.
  std::unordered_map<const Token*, int64_t> layout, previousLayout;
  bool layoutSettled = true;

  // Where the DAT stream stands.
  int64_t hub = 0;        // image offset
  int64_t cogBytes = 0;   // cog address times 4
  bool seenOrg = false;
  bool hubFull = false;
  std::string scope;      // the ordinary label that :local labels belong to
  int line = 0;
  ListedLine* listed = nullptr;
  PendingLabel label;
  // The size of the last statement's data, which a label alone on its line
  // takes: bytes before any; instructions, org, res and fit are longs.
  int size = 1;

  void Error(int atLine, std::string message);
  void Error(std::string message) { Error(line, std::move(message)); }
};

// symbols.cpp
std::string LocalKey(const Assembler& a, std::string_view localText);
// Resolves a name of a DAT line. layout: the value decides addresses, so a
// label further down gives only the place an earlier pass gave it (Pending).
Lookup FindDatSymbol(Assembler& a, const std::string& key, std::string_view shown, bool layout,
                     Value& value, std::string& error);
// A CON constant or a predefined name; Pending (0) for a name not defined yet
// unless final.
Lookup FindConstant(const Assembler& a, const Token& name, bool final, Value& value, std::string& error);
void DefineLabel(Assembler& a, const Token& name, int atLine, int size);
// A CON item's definition of name. A value that needs another object's
// constant (foreign, as written) defines a Foreign constant.
struct ConstantDefinition {
  Value value;
  std::string foreign;
  int line = 0;
  int64_t item = 0;   // the item's place in source order
  bool first = false;  // it gave its value at its turn, from what came before it alone
};

// False when the name was taken already (reported) or is reserved. As the
// reference compiler takes it, a name may be defined again with the same
// value unless both definitions could be made at their turn, the first one
// before the second.
bool DefineConstant(Assembler& a, const Token& name, const ConstantDefinition& d);
// Evaluates in a DAT line, reporting failures.
bool EvaluateDat(Assembler& a, Cursor& cursor, bool layout, EvalResult& result);
// Evaluates a value that decides the layout; in the final pass, one that
// still moves with a forward reference is reported.
bool EvaluateLayout(Assembler& a, Cursor& cursor, EvalResult& result);

// emit.cpp
void Align(Assembler& a, int size);
void Emit(Assembler& a, uint32_t value, int size);
// Gives the line's waiting label the current cog address and the size of
// the data it names, which later labels alone on their lines take.
void BindLabel(Assembler& a, int size);
// Reports what is left on the line after a statement.
void ExpectEnd(Assembler& a, const Cursor& cursor);

// con_section.cpp
void AssembleConstants(Assembler& a);
int64_t ClockHz(const Assembler& a);
int64_t ClockMode(const Assembler& a);

// dat_place.cpp: sets datStart, from the caller's header or the methods alone.
void PlaceDat(Assembler& a, const ObjectHeaderBytes& header);

// instruction.cpp
void AssembleInstruction(Assembler& a, Cursor& cursor, const p8x32a::Mnemonic& m, uint32_t cond);

// directives.cpp: returns false when word is no directive.
bool AssembleDirective(Assembler& a, Cursor& cursor, std::string_view upperWord);
bool IsDirective(std::string_view upperWord);

// dat_line.cpp
void AssembleDatLine(Assembler& a, const SourceLine& line);

}  // namespace owlet::pasm
