#pragma once
// The state the passes of the assembler share, and the steps that make them.
// Internal to the library: users include pasm.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/pasm/expression.h"
#include "sim/pasm/pasm.h"
#include "sim/pasm/token.h"
#include "sim/pasm/value.h"

namespace owlet::pasm {

struct Mnemonic;

enum class Section { Con, Var, Obj, Pub, Pri, Dat };

struct SourceLine {
  int number = 0;
  std::string_view text;
  std::vector<Token> tokens;
  Section section = Section::Con;
  size_t first = 0;  // first token after a section keyword
};

// A label waits for the statement it names: the one on its line, or the next
// one when it stands alone, so that it gets that statement's aligned address.
struct PendingLabel {
  const Token* name;
  int line;
};

enum class SymbolKind { Constant, Label };

struct Symbol {
  Value value;
  SymbolKind kind = SymbolKind::Constant;
  int line = 0;
  int column = 0;
  int pass = 0;  // labels: the DAT pass that last placed it
};

// The hub RAM the image has to fit in.
constexpr int64_t kHubBytes = 32768;
// Cog RAM that code and res may occupy (the special registers follow).
constexpr int64_t kCogLongs = 496;

struct Assembler {
  explicit Assembler(Program& p) : program(p) {}

  Program& program;
  std::vector<SourceLine> lines;
  std::unordered_map<std::string, Symbol> symbols;
  bool report = false;  // errors are kept only in the pass that reports them
  int pass = 0;

  // Where the DAT stream stands.
  int64_t hub = 0;        // image offset
  int64_t cogBytes = 0;   // cog address times 4
  bool seenOrg = false;
  bool hubFull = false;
  std::string scope;      // the ordinary label that :local labels belong to
  int line = 0;
  ListedLine* listed = nullptr;
  std::vector<PendingLabel> pendingLabels;

  void Error(int atLine, std::string message);
  void Error(std::string message) { Error(line, std::move(message)); }
};

// symbols.cpp
std::string LocalKey(const Assembler& a, std::string_view localText);
// Resolves a name of a DAT line. layout: the value decides addresses, so only
// what is defined above this line may be used.
Lookup FindDatSymbol(Assembler& a, const std::string& key, std::string_view shown, bool layout,
                     Value& value, std::string& error);
void DefineLabel(Assembler& a, const Token& name, int atLine);
// False when the name was taken already (reported) or is reserved.
bool DefineConstant(Assembler& a, const Token& name, Value value, int atLine);
// Evaluates in a DAT line, reporting failures; pending values count as 0.
bool EvaluateDat(Assembler& a, Cursor& cursor, bool layout, EvalResult& result);

// emit.cpp
void Align(Assembler& a, int size);
void Emit(Assembler& a, uint32_t value, int size);
// Gives the waiting labels the current cog address.
void BindLabel(Assembler& a);
// Reports what is left on the line after a statement.
void ExpectEnd(Assembler& a, const Cursor& cursor);

// con_section.cpp
void AssembleConstants(Assembler& a);
int64_t ClockHz(const Assembler& a);

// instruction.cpp
void AssembleInstruction(Assembler& a, Cursor& cursor, const Mnemonic& m, uint32_t cond);

// directives.cpp: returns false when word is no directive.
bool AssembleDirective(Assembler& a, Cursor& cursor, std::string_view upperWord);
bool IsDirective(std::string_view upperWord);

// dat_line.cpp
void AssembleDatLine(Assembler& a, const SourceLine& line);

}  // namespace owlet::pasm
