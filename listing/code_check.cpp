#include "listing/code_check.h"

#include <array>
#include <map>

#include "core/instruction_class.h"
#include "listing/listing_ops.h"
#include "p8x32a/byte_order.h"
#include "text/number_text.h"
#include "text/text_ops.h"
#include "text/whole_file.h"
#include "toolchain/build/assemble_file.h"
#include "toolchain/pasm/pasm.h"

namespace owlet {

namespace {

// The message box lists this many of the assembler's messages at most; a
// source that is not assembly at all would give thousands.
constexpr size_t kMostErrorsShown = 20;

struct Assembled {
  pasm::Program program;
  bool needsOtherObjects = false;
};

// The source as the toolchain builds its DAT into the object, so @labels
// and "file" data are what the chip holds. Constants of the OBJ children
// are not known here: a source that takes any is assembled with 0 in their
// place, and its codes are not trusted.
Assembled Assemble(const std::string& bytes, const std::string& path) {
  Assembled a;
  a.program = build::AssembleInItsObject(
      bytes, path, [&a](std::string_view, std::string_view, front::Value& value, std::string&) {
        a.needsOtherObjects = true;
        value = {};
        return true;
      });
  return a;
}

// The long a line assembles to: the whole long of the image its first byte
// lies in, as the cog loads it.
bool LineLong(const pasm::Program& program, const pasm::ListedLine& line, uint32_t& code) {
  if (line.bytes.empty()) return false;  // res, or a line that emits nothing
  const size_t at = line.hubOffset & ~size_t{3};
  if (at + 4 > program.image.size()) return false;
  code = p8x32a::LittleEndianLong(program.image.data() + at);
  return true;
}

// For each cog address of the listing, the long its row's line assembles to.
struct Expected {
  std::array<bool, kCogLongs> known{};
  std::array<uint32_t, kCogLongs> code{};
};

Expected ExpectedCodes(const DebugState& st, const Listing& listing, const pasm::Program& program) {
  std::map<int, const pasm::ListedLine*> byLine;
  for (const pasm::ListedLine& line : program.lines) byLine.emplace(line.line, &line);
  Expected e;
  for (int32_t a = 0; a < st.AddrCount && a < kCogLongs; ++a) {
    const ListingRow* row = st.LineMap[a] == 0 ? nullptr : RowAt(listing, st.LineMap[a]);
    if (row == nullptr) continue;
    const auto line = byLine.find(row->SourceLine);
    if (line != byLine.end()) e.known[a] = LineLong(program, *line->second, e.code[a]);
  }
  return e;
}

// The addresses whose contents the program changes as it runs, by what its
// instructions write: those rows differ from the source without a fault.
std::array<bool, kCogLongs> ChangedByTheCode(const DebugState& st, const Expected& e) {
  std::array<bool, kCogLongs> written{};
  std::array<bool, kCogLongs> wholeLongWritten{};
  for (int32_t a = 0; a < kCogLongs; ++a) {
    if (!e.known[a] || !st.InstructionMap[a] || !WritesDestination(e.code[a])) continue;
    const int32_t d = DestinationField(e.code[a]);
    written[d] = true;
    if (!WritesOnlySourceField(e.code[a])) wholeLongWritten[d] = true;
  }
  // An instruction that writes and whose destination the code patches
  // writes where the listing cannot tell: any data row.
  bool patchedWriter = false;
  for (int32_t a = 0; a < kCogLongs; ++a) {
    if (e.known[a] && st.InstructionMap[a] && wholeLongWritten[a] && WritesDestination(e.code[a])) {
      patchedWriter = true;
    }
  }
  for (int32_t a = 0; a < kCogLongs; ++a) {
    if (a < kUserCodeStart || (patchedWriter && !st.InstructionMap[a])) written[a] = true;
  }
  return written;
}

void Compare(const DebugState& st, Listing& listing, const Expected& e, CodeCheck& check) {
  const std::array<bool, kCogLongs> changing = ChangedByTheCode(st, e);
  for (int32_t a = 0; a < st.AddrCount && a < kCogLongs; ++a) {
    if (!e.known[a] || changing[a]) continue;
    ListingRow* row = RowAt(listing, st.LineMap[a]);
    ++check.compared;
    if (ShownCode(st, a) == e.code[a]) continue;
    row->TextColour[1] = kColourDiffers;
    ++check.differing;
  }
}

std::string ErrorBoxText(const std::string& file, const std::vector<std::string>& errors) {
  std::string text = "The assembler refuses " + file + ":";
  for (size_t i = 0; i < errors.size() && i < kMostErrorsShown; ++i) text += "\n" + errors[i];
  if (errors.size() > kMostErrorsShown) {
    text += "\n(and " + DecText(static_cast<int32_t>(errors.size() - kMostErrorsShown)) + " more)";
  }
  return text;
}

}  // namespace

CodeCheck CheckListingCodes(const DebugState& st, Listing& listing, const std::string& path, bool chipCodes) {
  CodeCheck check;
  for (ListingRow& row : listing.Rows) row.TextColour[1].reset();
  std::string bytes;
  if (ReadWholeFile(path, bytes) != FileRead::Ok) return check;  // the scan has said so
  const Assembled a = Assemble(bytes, path);
  if (a.needsOtherObjects) return check;
  if (!a.program.ok()) {
    const std::string file = FilePart(path);
    for (const front::Diagnostic& d : a.program.errors) {
      check.errors.push_back(file + ":" + DecText(d.line) + ": " + d.message);
    }
    return check;
  }
  if (chipCodes) Compare(st, listing, ExpectedCodes(st, listing, a.program), check);
  return check;
}

std::string DifferingText(int rows) {
  return "the chip runs other code than this source: " + DecText(rows) +
         (rows == 1 ? " row differs" : " rows differ") + "; Upload code (F11) or open the source it runs";
}

void CheckCodes(Context& cx, Listing& listing) {
  const DebugState& st = cx.st;
  const bool chipCodes = st.PortOpen() && !st.CogImageStale && st.CogImage[0] != 0;
  const CodeCheck check = CheckListingCodes(st, listing, st.SourcePath, chipCodes);
  listing.Changed.Announce();
  if (!check.errors.empty()) {
    cx.ui.SetStatusText(1, check.errors.front());
    cx.ui.MessageBox("Error", ErrorBoxText(FilePart(st.SourcePath), check.errors));
    return;
  }
  if (check.differing > 0) cx.ui.SetStatusText(1, DifferingText(check.differing));
}

}  // namespace owlet
