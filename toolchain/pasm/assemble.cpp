// The driver: the text and its lines and sections, the CON constants, the
// object header, then passes over the DAT blocks: the first places the
// labels, more follow while a forward reference still moves the layout, and
// the last emits.

#include <algorithm>

#include "toolchain/pasm/assembler.h"
#include "toolchain/front/source.h"

namespace owlet::pasm {
namespace {

// Forward references that need more passes than this never settle (each
// pass moves them again).
constexpr int kMaxPasses = 8;

void AssembleDat(Assembler& a, int pass, bool final) {
  a.pass = pass;
  a.final = final;
  a.report = final;
  a.previousLayout = std::move(a.layout);
  a.layout.clear();
  a.layoutSettled = true;
  a.hub = 0;
  a.cogBytes = 0;
  a.seenOrg = false;
  a.hubFull = false;
  a.scope.clear();
  a.label = {};
  a.size = 1;
  for (const SourceLine& line : a.lines)
    if (line.section == Section::Dat) AssembleDatLine(a, line);
  a.report = false;
}

void ExportNames(Assembler& a) {
  for (const auto& [key, s] : a.symbols) {
    if (s.kind == SymbolKind::Foreign || key.find(':') != std::string::npos) continue;
    DefinedName& n = a.program.names[key];
    n.label = s.kind == SymbolKind::Label;
    n.value = s.value;
    n.hubOffset = s.hub;
    n.size = s.size;
    n.line = s.line;
  }
}

}  // namespace

Program Assemble(const std::vector<front::SourceLine>& lines, std::vector<front::Diagnostic> readErrors,
                 const AssembleOptions& options) {
  Program program;
  program.errors = std::move(readErrors);
  Assembler a(program, lines);
  a.objects = options.objects;
  a.files = options.files;
  AssembleConstants(a);
  PlaceDat(a, options.header);
  int pass = 1;
  AssembleDat(a, pass, false);
  while (!a.layoutSettled && pass < kMaxPasses) AssembleDat(a, ++pass, false);
  AssembleDat(a, ++pass, true);
  ExportNames(a);
  program.clockHz = ClockHz(a);
  program.clockMode = ClockMode(a);
  std::stable_sort(program.errors.begin(), program.errors.end(),
                   [](const front::Diagnostic& x, const front::Diagnostic& y) { return x.line < y.line; });
  return program;
}

Program Assemble(std::string_view file, const AssembleOptions& options) {
  const front::Source source(file);
  return Assemble(source.Lines(), source.Errors(), options);
}

}  // namespace owlet::pasm
