#include "listing/scanner.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "listing/listing_ops.h"
#include "listing/source_text.h"
#include "text/codepage.h"
#include "text/number_text.h"
#include "text/text_ops.h"

namespace owlet {

namespace {

constexpr std::string_view kIgnoredOrgMarker = " '<-- ignored by OWLET";

// Where the scan stands with the res lines: the assembler puts reserved longs
// after all code, so code that follows a res gets other addresses than the
// scan gives it.
enum class ResState {
  NoneYet,
  Met,        // a res line was met
  CodeAfter,  // code followed a res line
};

// The working state of one scan, and buffers reused from line to line.
struct Scan {
  int BlockLevel = 0;      // 0 before the first org; 1 in the block; 2+ suspended
  int32_t AddrCounter = 0;
  ResState Res = ResState::NoneYet;
  int32_t ResRow = 0;
  int32_t row = 0;
  int sourceLine = 0;  // the file's line being scanned, from 1

  std::string line;
  // " " + the code part + " ": the line up to its first quote, lower-cased,
  // between two blanks. The keyword tests look at it with and without them.
  std::string padded;
};

// The line up to its first quote, lower-cased.
std::string_view CodePart(const Scan& s) { return std::string_view(s.padded).substr(1, s.padded.size() - 2); }

bool InCog(int32_t address) { return address >= 0 && address < kCogLongs; }

// The counter is a 32-bit register: it wraps rather than overflows.
int32_t Advance(int32_t counter, int64_t by) {
  return static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(by));
}

bool Contains(std::string_view text, std::string_view pattern) { return text.find(pattern) != text.npos; }

bool Contains(std::string_view text, char c) { return text.find(c) != text.npos; }

// Find(text, " " + word, 1) for a word that does not begin with a blank.
// Code lines are full of blanks; looking for the word first and then for the
// blank before it keeps the scan fast.
int FindAfterBlank(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word, 1); at != text.npos; at = text.find(word, at + 1)) {
    if (text[at - 1] == ' ') return static_cast<int>(at);
  }
  return 0;
}

bool ContainsAfterBlank(std::string_view text, std::string_view word) {
  return FindAfterBlank(text, word) > 0;
}

bool HasNonBlank(std::string_view text) { return text.find_first_not_of(' ') != text.npos; }

void SetCodePart(Scan& s) {
  const std::string_view text = s.line;
  const std::string_view code = text.substr(0, text.find('\''));
  s.padded.resize(code.size() + 2);
  char* out = s.padded.data();
  out[0] = ' ';
  for (size_t i = 0; i < code.size(); ++i) {
    out[i + 1] = static_cast<char>(Cp1252Lower(static_cast<uint8_t>(code[i])));
  }
  out[code.size() + 1] = ' ';
}

// The code part + " ".
std::string_view CodeWithBlank(const Scan& s) { return std::string_view(s.padded).substr(1); }

bool IsOrgLine(const Scan& s) { return ContainsAfterBlank(s.padded, "org "); }

bool IsConLine(std::string_view code) { return code == "con" || code.substr(0, 4) == "con "; }

bool IsBareDat(std::string_view text) {
  return text.size() == 3 && Lower(text) == "dat";
}

// The text holds a blank before its last non-blank character.
bool BlankInside(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last != text.npos && Contains(text.substr(0, last + 1), ' ');
}

// Address decision: whether the line takes a cog address. A label alone in
// the first column and an org line take none; both still count as code for
// the res order check.
bool TakesAddress(Scan& s, bool orgLine) {
  const std::string_view code = CodePart(s);
  if (!HasNonBlank(code) || s.BlockLevel != 1 || ContainsAfterBlank(CodeWithBlank(s), "fit ")) return false;
  bool takes = true;
  if (code.front() != ' ' && !BlankInside(code)) takes = false;
  if (orgLine) takes = false;
  if (s.Res == ResState::Met && !ContainsAfterBlank(CodeWithBlank(s), "res ")) s.Res = ResState::CodeAfter;
  return takes;
}

void MarkRow(const DebugState& st, const Scan& s, ListingRow& row) {
  if (InCog(s.AddrCounter) && st.CogImage[s.AddrCounter] == BREAK_INSTRUCTION) row.Checked = true;
  if (Contains(row.LineText, "<BP>")) row.Checked = true;
  if (Contains(row.LineText, "<WP>")) {
    row.Checked = true;
    row.TextColour[0] = kColourWatchpoint;
  }
}

// A line of bytes holds the quoted texts plus one byte per further value;
// it fills whole longs, the first of which the row itself counts.
int32_t ExtraByteLongs(const Scan& s) {
  int quoted = 0;
  for (int n = 2; n <= 10; n += 2) quoted += static_cast<int>(Field(s.line, n, '"').size());
  const int commas = Count(CodePart(s), ',');
  const int bytes = quoted > 0 ? quoted + commas - 1 : commas;
  return bytes / 4;
}

// A line of the data directives; every other address row is taken for an
// instruction.
bool HoldsData(const Scan& s) {
  const std::string_view code = CodePart(s);
  return ContainsAfterBlank(code, "long ") || ContainsAfterBlank(code, "word ") ||
         ContainsAfterBlank(code, "byte ") || ContainsAfterBlank(code, "res ");
}

// The longs an address row occupies beyond its first.
void CountLongs(Scan& s) {
  const std::string_view code = CodePart(s);
  if (ContainsAfterBlank(code, "long ")) s.AddrCounter = Advance(s.AddrCounter, Count(code, ','));
  if (ContainsAfterBlank(code, "word ")) s.AddrCounter = Advance(s.AddrCounter, Count(code, ',') / 2);
  if (ContainsAfterBlank(code, "byte ")) s.AddrCounter = Advance(s.AddrCounter, ExtraByteLongs(s));
  const int res = FindAfterBlank(code, "res ");
  if (res > 0) {
    const int64_t count = static_cast<int32_t>(ParseNumber(code.substr(static_cast<size_t>(res) + 4)));
    s.AddrCounter = Advance(s.AddrCounter, count - 1);
    if (s.Res == ResState::NoneYet) {
      s.Res = ResState::Met;
      s.ResRow = s.row - 1;
    }
  }
}

void ScanLine(DebugState& st, Listing& listing, Scan& s) {
  if (!s.line.empty() && s.line.front() == ';') {
    for (char& c : s.line) c = c == ';' ? '\'' : c;
  }
  SetCodePart(s);
  if (s.BlockLevel > 0 && Contains(CodePart(s), '{')) ++s.BlockLevel;
  if (s.BlockLevel > 0 && IsConLine(CodePart(s))) ++s.BlockLevel;
  const bool orgLine = IsOrgLine(s);
  if (orgLine) {
    if (s.BlockLevel != 0) {
      s.line += kIgnoredOrgMarker;
    } else {
      s.AddrCounter = 0;
    }
    s.BlockLevel = 1;
  }
  if (s.BlockLevel <= 0) return;

  const bool addressRow = TakesAddress(s, orgLine);
  // An address outside the cog still counts, but it has no row text and no
  // LineMap entry, so that no table is read or written beyond its end.
  const bool shown = addressRow && InCog(s.AddrCounter);
  if (s.BlockLevel > 1 && Contains(s.line, '}')) --s.BlockLevel;
  if (s.BlockLevel > 1 && IsBareDat(s.line)) --s.BlockLevel;

  ListingRow& row = listing.Rows.emplace_back();
  if (shown) row.AddrText = AddressText(st, s.AddrCounter);
  row.LineText = s.line;
  row.SourceLine = s.sourceLine;
  MarkRow(st, s, row);
  ++s.row;
  if (!addressRow) return;

  if (shown) {
    st.LineMap[s.AddrCounter] = s.row - 1;
    st.InstructionMap[s.AddrCounter] = !HoldsData(s);
  }
  s.AddrCounter = Advance(s.AddrCounter, 1);
  CountLongs(s);
}

std::string MainTitle(const std::string& path, const std::string& ideTitle) {
  const std::string file = FilePart(path);
  if (file != "asmsource.spin") return "OWLET - " + file;
  return ideTitle.empty() ? std::string("OWLET") : "OWLET -" + Field(ideTitle, 2, '-');
}

void Finish(DebugState& st, Listing& listing, const Scan& s, const std::string& path,
            const std::string& ideTitle, ScanReport& report) {
  report.messages.push_back("source updated");
  if (!st.PortOpen()) {
    report.messages.push_back("COM not activ - no data received");
    for (ListingRow& row : listing.Rows) row.Background[0] = kColourLightRed;
  }
  st.AddrCount = std::clamp(s.AddrCounter, 0, kCogLongs);
  st.SpinPath = FolderPart(path);
  report.title = MainTitle(path, ideTitle);
  if (s.Res == ResState::CodeAfter) {
    listing.Rows[static_cast<size_t>(s.ResRow)].Background[1] = kColourLightRed;
    report.messages.push_back("'res' section must be at end to correspond with Assembler assignement!");
    report.resWarningRow = s.ResRow;
  }
}

}  // namespace

ScanReport ScanFile(DebugState& st, Listing& listing, const std::string& path, const std::string& ideTitle) {
  ScanReport report;
  SourceText text;
  report.read = OpenSourceText(path, text);
  if (report.read != FileRead::Ok) return report;
  listing.Rows.clear();
  listing.SelectedRow = -1;
  st.LineMap.fill(0);
  st.InstructionMap.fill(false);
  Scan s;
  while (NextSourceLine(text, s.line)) {
    s.sourceLine = text.lineNumber;
    ScanLine(st, listing, s);
  }
  Finish(st, listing, s, path, ideTitle, report);
  return report;
}

std::string UnreadText(FileRead read, const std::string& path) {
  return (read == FileRead::TooLarge ? "File too large: " : "File not found: ") + path;
}

void ScanSource(Context& cx, Listing& listing, const std::string& path, const std::string& ideTitle) {
  const ScanReport report = ScanFile(cx.st, listing, path, ideTitle);
  if (report.read != FileRead::Ok) {
    cx.ui.SetStatusText(1, UnreadText(report.read, path));
    return;
  }
  for (const std::string& message : report.messages) cx.ui.SetStatusText(1, message);
  cx.ui.SetTitle(WindowId::Main, report.title);
  if (report.resWarningRow >= 0) {
    EnsureRowVisible(cx, listing, report.resWarningRow);
    // The viewer's labels come from the rows just made.
    cx.components.viewers.RefreshCogViewer();
  }
  listing.Changed.Announce();
}

}  // namespace owlet
