// owlet-build: the OWLET toolchain's compiler and assembler.
#include <iostream>
#include <string>
#include <vector>

#include "core/version.h"
#include "toolchain/build/build_image.h"
#include "toolchain/cli/build_options.h"

namespace owlet::build::cli {
namespace {

// Prefixes the messages here and is passed down as the tool name for those of the build functions.
constexpr char kTool[] = "owlet-build";

int Main(int argc, char** argv) {
  std::string error;
  std::optional<BuildOptions> parsed = ParseBuildOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::cerr << kTool << ": " << error << "\nTry '" << kTool << " --help'.\n";
    return 2;
  }
  const BuildOptions& o = *parsed;
  // Help and version come before any use of source or output, which the parser leaves unchecked
  // for them.
  if (o.help) {
    std::cout << BuildUsage();
    return 0;
  }
  if (o.version) {
    std::cout << VersionText(kTool);
    return 0;
  }
  // Must precede the next line: a listing has no output name, so there would be no kind to
  // dereference. Otherwise ParseBuildOptions has already refused names without a kind.
  if (o.list) return ListToStandardOutput(kTool, o.source);
  const OutputKind kind = *OutputKindOfName(o.output);
  if (kind == OutputKind::kDat) return AssembleToFile(kTool, o.source, o.output);
  // The braces fill BuildRequest by position, so their order must follow its fields.
  return BuildImageFile(kTool, {o.source, o.libraries, o.par, kind == OutputKind::kEeprom}, o.output);
}

}  // namespace
}  // namespace owlet::build::cli

int main(int argc, char** argv) { return owlet::build::cli::Main(argc, argv); }
