#include "toolchain/front/preprocess.h"

#include <algorithm>
#include <map>

#include "toolchain/front/characters.h"
#include "toolchain/front/line_ends.h"

namespace owlet::front {
namespace {

// Whether some line of text begins with '#'.
bool HasDirective(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '#' && (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r')) return true;
  }
  return false;
}

class Preprocessor {
public:
  explicit Preprocessor(std::vector<Diagnostic>& errors) : errors_(errors) {
    for (const char* name : {"__SPIN__", "__TARGET__"}) defines_[name] = "";
  }

  // One line without its end; what it becomes goes to out.
  void Line(std::string_view line, int number, std::string& out) {
    if (!line.empty() && line[0] == '#') {
      std::string_view rest = line.substr(1);
      if (IsDirective(Word(rest))) {
        Directive(line.substr(1), number);
        return;
      }
    }
    if (Active()) Substitute(line, out);
  }

  void Finish(int lastLine) {
    if (!branches_.empty()) errors_.push_back({{}, lastLine, "#ifdef without #endif"});
  }

private:
  struct Branch {
    bool outerActive;  // the lines around the #ifdef are kept
    bool taken;        // one of its parts has been kept
    bool active;       // the part being read is kept
    bool sawElse;
  };

  // "#0, A, B" at the line's start is an enumeration of CON, no directive.
  static bool IsDirective(std::string_view word) {
    for (std::string_view d : {"define", "undef", "ifdef", "ifndef", "elseifdef", "elseifndef", "else", "endif",
                               "error", "warn", "info", "include"})
      if (word == d) return true;
    return false;
  }

  bool Active() const { return branches_.empty() || branches_.back().active; }

  static std::string_view Word(std::string_view& rest) {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) start = rest.size();
    size_t end = start;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest = rest.substr(end);
    return word;
  }

  void Directive(std::string_view rest, int number) {
    const std::string_view word = Word(rest);
    const std::string_view text = rest.substr(std::min(rest.size(), rest.find_first_not_of(" \t")));
    const std::string name(Word(rest));
    const bool defined = defines_.count(name) > 0;
    if (word == "ifdef" || word == "ifndef") {
      const bool keep = Active() && defined == (word == "ifdef");
      branches_.push_back({Active(), keep, keep, false});
    } else if (word == "elseifdef" || word == "elseifndef" || word == "else") {
      if (branches_.empty() || branches_.back().sawElse) {
        errors_.push_back({{}, number, "#" + std::string(word) + " without #ifdef"});
        return;
      }
      Branch& b = branches_.back();
      const bool condition = word == "else" || defined == (word == "elseifdef");
      b.active = b.outerActive && !b.taken && condition;
      b.taken = b.taken || b.active;
      b.sawElse = word == "else";
    } else if (word == "endif") {
      if (branches_.empty()) errors_.push_back({{}, number, "#endif without #ifdef"});
      else branches_.pop_back();
    } else if (!Active()) {
      return;
    } else if ((word == "define" || word == "undef") && (name.empty() || !IsNameStart(name[0]))) {
      errors_.push_back({{}, number, "#" + std::string(word) + " needs a name, not '" + name + "'"});
    } else if (word == "define") {
      const size_t start = rest.find_first_not_of(" \t");
      std::string replacement;
      if (start != std::string_view::npos) Substitute(rest.substr(start), replacement);
      defines_[name] = std::move(replacement);
    } else if (word == "undef") {
      defines_.erase(name);
    } else if (word == "error") {
      errors_.push_back({{}, number, "#error " + std::string(text)});
    } else if (word == "include") {
      errors_.push_back({{}, number, "#include is not supported: name the file as an OBJ child"});
    }
  }

  // The line with each defined name replaced by its text, once: the text
  // had its own names replaced when it was defined, so a name defined or
  // defined again later does not change it, as the reference compiler has
  // it. Numbers, strings and what follows a ' comment stay as they are.
  void Substitute(std::string_view line, std::string& out) {
    size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      size_t end = i + 1;
      if (c == '\'') {
        end = line.size();
      } else if (c == '"') {
        const size_t close = line.find('"', i + 1);
        end = close == std::string_view::npos ? line.size() : close + 1;
      } else if (c == '$' || c == '%' || (c >= '0' && c <= '9')) {
        while (end < line.size() && IsNameChar(line[end])) ++end;
      } else if (IsNameStart(c)) {
        while (end < line.size() && IsNameChar(line[end])) ++end;
        auto it = defines_.find(std::string(line.substr(i, end - i)));
        if (it != defines_.end()) {
          out += it->second;
          i = end;
          continue;
        }
      }
      out += line.substr(i, end - i);
      i = end;
    }
  }

  std::vector<Diagnostic>& errors_;
  std::map<std::string, std::string> defines_;  // each name's text, its names replaced
  std::vector<Branch> branches_;
};

}  // namespace

std::string_view Preprocess(std::string_view text, std::string& storage, std::vector<Diagnostic>& errors) {
  if (!HasDirective(text)) return text;
  storage.clear();
  storage.reserve(text.size());
  Preprocessor p(errors);
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    const auto [end, next] = LineAt(text, pos);
    p.Line(text.substr(pos, end - pos), ++number, storage);
    storage += text.substr(end, next - end);  // the line's own end, so the lines keep their numbers
    pos = next;
  }
  p.Finish(number);
  return storage;
}

}  // namespace owlet::front
