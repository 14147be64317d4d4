/*
 * Compares the output with each input by file identity, not by spelling, and words a refusal for
 * the first match.
 */
#include "toolchain/build/output_check.h"

#include <filesystem>
#include <system_error>

namespace owlet::build {

std::string OutputOverInput(std::string_view tool, const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    std::error_code ec;
    // An error counts as no match: equivalent reports one when neither path exists, and an output
    // yet to be created is no input.
    if (input.empty() || !std::filesystem::equivalent(output, input, ec) || ec) continue;
    return std::string(tool) + ": " + output + " is the same file as " + input + "; choose another output\n";
  }
  return {};
}

}  // namespace owlet::build
