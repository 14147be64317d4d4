#pragma once
// A program's command line as a table: each row names an option, the value
// it takes, its line of --help, the field of the program's options it sets
// and the range of a number. One table drives the parsing, the limits and
// the help text of every command-line program.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace owlet {

template <class Options>
struct OptionRow {
  using Target = std::variant<bool Options::*, std::string Options::*, uint32_t Options::*,
                              std::optional<uint32_t> Options::*, std::optional<uint64_t> Options::*,
                              std::vector<std::string> Options::*>;
  const char* name;
  const char* value;  // the value's name in the usage; none for a switch
  const char* help;
  Target target;
  uint64_t min = 0;
  uint64_t max = 0;
  const char* alias = nullptr;
};

// Decimal, or hexadecimal after "$" or "0x"; "_" may group digits. Refuses
// anything else and values above max.
bool ParseBoundedNumber(const std::string& text, uint64_t max, uint64_t& value);

// Sets the options the arguments name and collects the other arguments in
// positional. On an unknown option, a missing value or a number out of its
// range returns false with a message for the user in error.
template <class Options>
bool ParseOptionTable(std::span<const OptionRow<Options>> rows, const std::vector<std::string>& args,
                      Options& o, std::vector<std::string>& positional, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const OptionRow<Options>& r) { return a == r.name || (r.alias && a == r.alias); });
    if (row == rows.end()) {
      if (a.size() > 1 && a[0] == '-') {
        error = "unknown option: " + a;
        return false;
      }
      positional.push_back(a);
      continue;
    }
    std::string text;
    if (row->value) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      text = args[++i];
    }
    if (auto flag = std::get_if<bool Options::*>(&row->target)) {
      o.**flag = true;
    } else if (auto str = std::get_if<std::string Options::*>(&row->target)) {
      o.**str = text;
    } else if (auto list = std::get_if<std::vector<std::string> Options::*>(&row->target)) {
      (o.**list).push_back(text);
    } else {
      uint64_t n = 0;
      if (!ParseBoundedNumber(text, row->max, n)) {
        error = std::string(row->name) + ": not a number in range: " + text;
        return false;
      }
      if (n < row->min) {
        error = std::string(row->name) + " must be at least " + std::to_string(row->min);
        return false;
      }
      std::visit(
          [&](auto member) {
            using Field = std::remove_reference_t<decltype(o.*member)>;
            if constexpr (std::is_same_v<Field, uint32_t> || std::is_same_v<Field, std::optional<uint32_t>>)
              o.*member = static_cast<uint32_t>(n);
            else if constexpr (std::is_same_v<Field, std::optional<uint64_t>>)
              o.*member = n;
          },
          row->target);
    }
  }
  return true;
}

// A rule of what goes together on a command line: whether the options break
// it, and the message for the user when they do.
using CombinationRule = std::pair<bool, const char*>;

// False with the first broken rule's message in error.
inline bool FollowsRules(std::span<const CombinationRule> rules, std::string& error) {
  for (const auto& [broken, message] : rules) {
    if (!broken) continue;
    error = message;
    return false;
  }
  return true;
}

// The options' lines of --help, one a row.
template <class Options>
std::string OptionHelp(std::span<const OptionRow<Options>> rows) {
  std::string text;
  for (const OptionRow<Options>& row : rows) {
    std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
    left.resize(std::max<size_t>(left.size() + 1, 21), ' ');
    text += left + row.help + "\n";
  }
  return text;
}

}  // namespace owlet
