#pragma once
// A source file's bytes as the assembler and the Spin compiler read them:
// decoded (source_text.h), preprocessed (preprocess.h) and read into lines
// (source_lines.h), once. The lines point into the text it keeps, so it
// stays where it is made.

#include <string>
#include <string_view>
#include <vector>

#include "toolchain/front/diagnostic.h"
#include "toolchain/front/source_lines.h"

namespace owlet::front {

class Source {
public:
  explicit Source(std::string_view bytes, size_t mostMethodLines = kHubMethodLines);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  const std::vector<SourceLine>& Lines() const { return lines_; }
  // What reading found wrong: a comment left open, a bad directive, a
  // source too large.
  const std::vector<Diagnostic>& Errors() const { return errors_; }

private:
  std::string decoded_;
  std::string preprocessed_;
  std::vector<Diagnostic> errors_;
  std::vector<SourceLine> lines_;
};

}  // namespace owlet::front
