#include "toolchain/cli/progress_line.h"

#include <iostream>

namespace owlet::load::cli {

namespace {
// A terminal is rewritten at most this often; a new step shows at once.
constexpr int64_t kRefreshUs = 100'000;
}  // namespace

void ProgressLine::Show(const loader::LoadProgress& progress, int64_t nowUs) {
  if (!show_) return;
  std::string text = tool_ + ": " + std::string(progress.step);
  if (progress.total > 0) text += " " + std::to_string(progress.done * 100 / progress.total) + "%";
  const bool sameStep = last_.rfind(tool_ + ": " + std::string(progress.step), 0) == 0;
  if (text == last_ || (sameStep && nowUs - lastUs_ < kRefreshUs && progress.done < progress.total)) return;
  // Blanks over what a longer text left.
  std::cerr << '\r' << text << std::string(last_.size() > text.size() ? last_.size() - text.size() : 0, ' ')
            << std::flush;
  last_ = text;
  lastUs_ = nowUs;
}

void ProgressLine::End() {
  if (show_ && !last_.empty()) std::cerr << '\n';
  last_.clear();
}

}  // namespace owlet::load::cli
