// owlet-sim: the virtual Propeller for the OWLET debugger.
#include <iostream>
#include <string>
#include <vector>

#include "core/version.h"
#include "sim/cli/image_mode.h"
#include "sim/cli/options.h"
#include "sim/cli/stand_in_mode.h"
#include "toolchain/build/build_image.h"
#include "toolchain/build/output_check.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim::cli {
namespace {

constexpr char kTool[] = "owlet-sim";

int BuildImage(const Options& options) {
  build::BuildRequest request{options.program, options.libraries, options.par,
                              image::ImageKindOfName(options.output) == image::ImageKind::kEeprom};
  return build::BuildImageFile(kTool, request, options.output);
}

// What a run writes must be none of what it reads (the builds check their
// own -o against every file they read). The EEPROM's file is both, by
// design, but it is no program, no line input and no dump.
std::string OutputOverInput(const Options& o) {
  for (const std::string* output : {&o.dumpCog, &o.dumpHub, &o.vcdFile}) {
    if (output->empty()) continue;
    std::string clash = build::OutputOverInput(kTool, *output, {o.program, o.imageFile, o.serialIn, o.eeprom});
    if (!clash.empty()) return clash;
  }
  if (o.eeprom.empty()) return {};
  return build::OutputOverInput(kTool, o.eeprom, {o.program, o.imageFile, o.serialIn});
}

int Main(int argc, char** argv) {
  std::string error;
  std::optional<Options> parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::cerr << "owlet-sim: " << error << "\nTry 'owlet-sim --help'.\n";
    return 2;
  }
  const Options& options = *parsed;
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  if (options.version) {
    std::cout << VersionText(kTool);
    return 0;
  }
  if (const std::string clash = OutputOverInput(options); !clash.empty()) {
    std::cerr << clash;
    return 1;
  }
  if (options.assembleOnly) return build::AssembleToFile(kTool, options.program, options.output);
  if (options.list) return build::ListToStandardOutput(kTool, options.program);
  if (options.buildImage) return BuildImage(options);
  return options.Boots() ? RunImage(options) : RunStandIn(options);
}

}  // namespace
}  // namespace owlet::sim::cli

int main(int argc, char** argv) { return owlet::sim::cli::Main(argc, argv); }
