#include "sim/cli/build_image.h"

#include <filesystem>
#include <iostream>

#include "sim/cli/assemble_source.h"
#include "sim/cli/binary_file.h"
#include "sim/cli/report.h"
#include "sim/image/debug_image.h"
#include "sim/image/program_image.h"

namespace owlet::sim::cli {

int BuildImage(const Options& options) {
  pasm::Program source;
  std::string error;
  if (!AssembleFile(options.program, source, error)) {
    PrintErrors(error);
    return 1;
  }
  std::optional<std::vector<uint8_t>> image = BuildDebugImage(source, options.par, error);
  if (!image) {
    std::cerr << "owlet-sim: " << std::filesystem::path(options.program).filename().string() << ' ' << error
              << '\n';
    return 1;
  }
  if (ImageKindOfName(options.output) == ImageKind::kEeprom) *image = DownloadedHubRam(*image);
  if (!WriteBinaryFile(options.output, image->data(), image->size())) {
    std::cerr << "owlet-sim: cannot write " << options.output << '\n';
    return 1;
  }
  return 0;
}

}  // namespace owlet::sim::cli
