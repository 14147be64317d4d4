// owlet-sim: the virtual Propeller for the OWLET debugger.
#include <iostream>
#include <string>
#include <vector>

#include "core/version.h"
#include "sim/cli/assemble_source.h"
#include "sim/cli/binary_file.h"
#include "sim/cli/build_image.h"
#include "sim/cli/image_mode.h"
#include "sim/cli/options.h"
#include "sim/cli/report.h"
#include "sim/cli/stand_in_mode.h"

namespace owlet::sim::cli {
namespace {

// Writes only the DAT image. Child objects are not part of it, which earns a note on standard
// error but still counts as success.
int AssembleOnly(const Options& options) {
  LoadedProgram program;
  std::string error;
  if (!AssembleSource(options.program, program, error)) {
    PrintErrors(error);
    return 1;
  }
  if (!WriteBinaryFile(options.output, program.image.data(), program.image.size())) {
    std::cerr << "owlet-sim: cannot write " << options.output << '\n';
    return 1;
  }
  if (program.hasChildObjects) std::cerr << ChildObjectsNote(options.program);
  return 0;
}

int List(const Options& options) {
  std::string listing, error;
  bool hasChildObjects = false;
  if (!ListSource(options.program, listing, hasChildObjects, error)) {
    PrintErrors(error);
    return 1;
  }
  // The note goes to standard error, so that redirected standard output holds the listing alone.
  if (hasChildObjects) std::cerr << ChildObjectsNote(options.program);
  std::cout << listing;
  return 0;
}

// Exit code 2 means a bad command line; the modes return 1 when the work itself fails.
int Main(int argc, char** argv) {
  std::string error;
  std::optional<Options> parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::cerr << "owlet-sim: " << error << "\nTry 'owlet-sim --help'.\n";
    return 2;
  }
  const Options& options = *parsed;
  // Must come before the modes: for --help and --version the options return without the
  // combination checks, so PROGRAM may be empty.
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  if (options.version) {
    std::cout << VersionText("owlet-sim");
    return 0;
  }
  // At most one of these three is set, because ParseOptions refuses them together; their order
  // here does not matter.
  if (options.assembleOnly) return AssembleOnly(options);
  if (options.list) return List(options);
  if (options.buildImage) return BuildImage(options);
  return options.Boots() ? RunImage(options) : RunStandIn(options);
}

}  // namespace
}  // namespace owlet::sim::cli

int main(int argc, char** argv) { return owlet::sim::cli::Main(argc, argv); }
