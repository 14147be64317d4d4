/*
 * Builds a bootable image from a source and writes it to the output file. The content of the
 * source decides the path: one with methods is compiled together with the objects it names, which
 * a finder looks up on disk, and any other is assembled and handed to BuildDebugImage with the PAR
 * value. Both paths end in the same write step, where the output's name selects the form. Errors
 * are printed where they occur, so only an exit code travels back.
 */
#include "sim/cli/build_image.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "sim/cli/assemble_source.h"
#include "sim/cli/binary_file.h"
#include "sim/cli/report.h"
#include "sim/image/debug_image.h"
#include "sim/image/program_image.h"
#include "sim/spin/spin.h"

namespace owlet::sim::cli {

namespace {

namespace fs = std::filesystem;

bool ReadSource(const fs::path& path, spin::SourceFile& file, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadBinaryFile(path.string(), bytes, error)) return false;
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(path, ec);
  // Resolving the path gives a file the same key however it is reached, such as "lib/../a.spin"
  // and "a.spin". If that fails, the path as given has to do.
  file.key = ec ? path.string() : canonical.string();
  file.shown = path.filename().string();
  file.bytes.assign(bytes.begin(), bytes.end());
  return true;
}

bool HasSpinExtension(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  // The length test has to come first to keep the indexing in range. The | 0x20 folds ASCII
  // capitals, so ".SPIN" matches too.
  return ext.size() == 5 && (ext[1] | 0x20) == 's' && (ext[2] | 0x20) == 'p' && (ext[3] | 0x20) == 'i' &&
         (ext[4] | 0x20) == 'n';
}

// An OBJ child: beside the object that names it, then in the --lib folders.
spin::ObjectFinder FinderIn(const std::vector<std::string>& libraries) {
  // The list is captured by copy, so the finder does not depend on the caller's vector staying
  // alive.
  return [libraries](const std::string& name, const std::string& fromKey, spin::SourceFile& file,
                     std::string& error) {
    // Only a Spin extension counts: "motor.v2" becomes "motor.v2.spin".
    const std::string fileName = HasSpinExtension(name) ? name : name + ".spin";
    std::vector<fs::path> folders{fs::path(fromKey).parent_path()};
    for (const std::string& l : libraries) folders.emplace_back(l);
    for (const fs::path& folder : folders) {
      const fs::path candidate = folder / fileName;
      std::error_code ec;
      // The first regular file found ends the search, even if reading it then fails.
      if (fs::is_regular_file(candidate, ec)) return ReadSource(candidate, file, error);
    }
    error = "cannot find object \"" + name + "\" (" + fileName + ") beside the source or in a --lib folder";
    return false;
  };
}

bool Write(const Options& options, std::vector<uint8_t> image) {
  if (ImageKindOfName(options.output) == ImageKind::kEeprom) image = DownloadedHubRam(image);
  if (WriteBinaryFile(options.output, image.data(), image.size())) return true;
  std::cerr << "owlet-sim: cannot write " << options.output << '\n';
  return false;
}

// A whole Spin program, compiled with its objects.
int BuildProgram(const Options& options, const spin::SourceFile& top) {
  // This cannot be refused while parsing the command line, as it depends on what the source
  // contains. The exit code is 2, as for other usage errors.
  if (options.par != 0) {
    std::cerr << "owlet-sim: --par goes with a DAT source; " << top.shown
              << " is a Spin program, which gives its cogs their PAR itself\n";
    return 2;
  }
  spin::Compiled compiled = spin::CompileProgram(top, FinderIn(options.libraries));
  if (!compiled.ok()) {
    PrintErrors(spin::FormatErrors(compiled.errors));
    return 1;
  }
  return Write(options, std::move(compiled.binary)) ? 0 : 1;
}

}  // namespace

int BuildImage(const Options& options) {
  spin::SourceFile top;
  std::string error;
  if (!ReadSource(options.program, top, error)) {
    PrintErrors("owlet-sim: " + error);
    return 1;
  }
  if (spin::HasMethods(top.bytes)) return BuildProgram(options, top);
  pasm::Program source;
  if (!AssembleFile(options.program, source, error)) {
    PrintErrors(error);
    return 1;
  }
  std::optional<std::vector<uint8_t>> image = BuildDebugImage(source, options.par, error);
  if (!image) {
    std::cerr << "owlet-sim: " << fs::path(options.program).filename().string() << ' ' << error << '\n';
    return 1;
  }
  return Write(options, std::move(*image)) ? 0 : 1;
}

}  // namespace owlet::sim::cli
