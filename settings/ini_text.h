#pragma once
// The text format of the settings file as the reader accepts it: groups
// opened by "[name]" lines, entries of the form key "=" value, ";" comments,
// any of CR, LF or CR LF as line end. More lenient than what the writer
// produces, so that a file edited by hand still reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace owlet {

struct IniEntry {
  std::string key;    // trailing blanks and tabs removed
  std::string value;  // leading blanks and tabs removed
};

// The entries of the first group whose name equals group, letter case
// ignored, in file order; none when there is no such group. Entries before
// the first group header and in any other group (a repeated one included)
// are left out.
std::vector<IniEntry> GroupEntries(std::string_view text, std::string_view group);

// The value of the first entry whose key equals key, letter case ignored;
// nullptr when the key is absent.
const std::string* FindValue(const std::vector<IniEntry>& entries, std::string_view key);
// The value points into the entries: they must outlive it.
const std::string* FindValue(std::vector<IniEntry>&& entries, std::string_view key) = delete;

// A decimal number: blanks and tabs skipped, an optional sign, then digits up
// to the first other character; no digits give 0. A value beyond the signed
// 32-bit range is clamped to its nearest end, so a huge width stays a huge
// positive width instead of wrapping to a negative one.
int32_t IniNumber(std::string_view value);

// The value without leading and trailing blanks and tabs.
std::string IniText(std::string_view value);

// The "Config" group of a settings file's text. A file saved by a Unicode
// editor carries a byte-order mark; its texts are UTF-8 and have to come
// down to the program's single-byte code page.
struct ConfigGroup {
  std::vector<IniEntry> entries;
  bool utf8 = false;
};
ConfigGroup ReadConfigGroup(std::string_view fileText);

// A text key's value as the program takes it: trimmed and in the code page;
// none when the key is absent.
std::optional<std::string> ConfigText(const ConfigGroup& config, std::string_view key);

}  // namespace owlet
