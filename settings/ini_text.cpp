/*
 * Reads settings from INI text in two stages. ReadConfigGroup notes and removes the byte-order
 * mark, then GroupEntries cuts the text into lines and copies the keys and values of one group.
 * ConfigText later looks a key up in those entries, trims its value and converts it to the code
 * page if the mark was there. Group names and keys match without regard to case.
 */
#include "settings/ini_text.h"

#include <limits>

#include "text/codepage.h"
#include "text/text_ops.h"

namespace owlet {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view SkipBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(kBlanks);
  return begin == std::string_view::npos ? std::string_view{} : s.substr(begin);
}

std::string_view DropTrailingBlanks(std::string_view s) {
  const size_t end = s.find_last_not_of(kBlanks);
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// Splits at CR, LF and CR LF. A CR LF pair yields an empty line between its
// two bytes, which the caller skips like any other empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest after the last terminator, possibly empty; without it a file that lacks a final line
  // end would lose its last line.
  lines.push_back(text.substr(start));
  return lines;
}

std::string_view GroupName(std::string_view header) {
  const std::string_view name = header.substr(1);
  // Without a closing bracket find gives npos and the whole rest is the name. Blanks inside the
  // brackets count, so "[ Config ]" does not match "Config".
  return name.substr(0, name.find(']'));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

}  // namespace

std::vector<IniEntry> GroupEntries(std::string_view text, std::string_view group) {
  std::vector<IniEntry> entries;
  bool inGroup = false;
  for (std::string_view line : Lines(text)) {
    line = SkipBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (inGroup) break;  // only the first matching group counts
      inGroup = SameIgnoringCase(GroupName(line), group);
      continue;
    }
    if (!inGroup) continue;
    const size_t eq = line.find('=');
    // A line without '=' is kept as a key with an empty value, so a lookup finds it rather than
    // reporting it absent.
    if (eq == std::string_view::npos) {
      entries.push_back({std::string(DropTrailingBlanks(line)), {}});
    } else {
      // Only the first '=' splits: "a = b = c" gives the key "a" and the value "b = c". Blanks at
      // the value's end stay until IniText drops them.
      entries.push_back({std::string(DropTrailingBlanks(line.substr(0, eq))),
                         std::string(SkipBlanks(line.substr(eq + 1)))});
    }
  }
  return entries;
}

// The first of duplicate keys wins. The result points into entries and is valid only while they
// stay unchanged.
const std::string* FindValue(const std::vector<IniEntry>& entries, std::string_view key) {
  for (const IniEntry& entry : entries) {
    if (SameIgnoringCase(entry.key, key)) return &entry.value;
  }
  return nullptr;
}

// Reads an optional sign and the digits up to the first other character: " -12px" gives -12, and
// text without leading digits gives 0. Values out of range are clamped to the nearest 32-bit
// limit.
int32_t IniNumber(std::string_view value) {
  value = SkipBlanks(value);
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  // Accumulate the magnitude, stopping once it is past any 32-bit value so
  // that arbitrarily long digit strings cannot overflow.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    // A magnitude of 2147483648 may still take one digit, which makes at most 21474836489 and fits
    // 64 bits; further digits are skipped.
    if (magnitude <= kCap) magnitude = magnitude * 10 + (c - '0');
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (signedValue < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(signedValue);
}

std::string IniText(std::string_view value) {
  return std::string(DropTrailingBlanks(SkipBlanks(value)));
}

ConfigGroup ReadConfigGroup(std::string_view fileText) {
  ConfigGroup config;
  config.utf8 = fileText.starts_with(kUtf8Bom);
  // Left in place, the mark would hide a '[' at the start of the first line.
  if (config.utf8) fileText.remove_prefix(kUtf8Bom.size());
  config.entries = GroupEntries(fileText, "Config");
  return config;
}

// An absent key gives nullopt, a key with an empty value an empty string, so the caller can tell
// them apart.
std::optional<std::string> ConfigText(const ConfigGroup& config, std::string_view key) {
  const std::string* value = FindValue(config.entries, key);
  if (value == nullptr) return std::nullopt;
  const std::string plain = IniText(*value);
  return config.utf8 ? Utf8ToCp1252(plain) : plain;
}

}  // namespace owlet
