/*
 * Turns a source into a program image, a DAT image or a listing. BuildImage reads the source,
 * looks for methods in it and hands it to BuildProgram or BuildDatProgram; either gives a
 * BuildResult whose status decides what follows. BuildImageFile and AssembleToFile keep one order:
 * build, compare the output with the files read, then write. The comparison cannot come sooner,
 * since the build itself finds out which objects and data files are read. The builders return
 * their errors as text, and the functions that return an exit status print it.
 */
#include "toolchain/build/build_image.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "toolchain/build/assemble_file.h"
#include "toolchain/build/binary_file.h"
#include "toolchain/build/output_check.h"
#include "toolchain/build/report.h"
#include "toolchain/build/source_folders.h"
#include "toolchain/image/image_header.h"
#include "toolchain/image/program_image.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/spin/spin.h"

namespace owlet::build {

namespace {

namespace fs = std::filesystem;

// Fills only error and status; image, note and inputs stay empty, so a caller must look at status
// before it uses the image.
BuildResult Refused(std::string error, int status = 1) { return {{}, std::move(error), status, {}, {}}; }

// Compares the name without folder, extension or letter case: "lib/Owlet_Kernel.spin" gives
// "owlet_kernel" and matches. The cast to unsigned char is needed because std::tolower is
// undefined for negative char values.
bool IsKernelObject(const std::string& name) {
  std::string stem = fs::path(name).stem().string();
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return stem == "owlet_kernel";
}

// A program with the debug kernel whose clock is too slow for it builds, but
// its kernel will not start: the user hears of it now.
std::string SlowKernelNote(std::string_view tool, const spin::SourceFile& top, const std::vector<uint8_t>& binary) {
  // The clock comes from the header of the finished image, so this needs a successful build. A
  // clock exactly at the limit gets no note.
  const int64_t hz = image::ReadImageHeader(binary).clockHz;
  if (hz >= image::KernelSlowestClockHz()) return {};
  return std::string(tool) + ": note: " + top.shown + " runs at " + std::to_string(hz) +
         " Hz; the debug kernel's start returns 0 below " + std::to_string(image::KernelSlowestClockHz()) +
         " Hz, so no debugger can talk to it\n";
}

// A whole Spin program, compiled with its objects.
BuildResult BuildProgram(std::string_view tool, const BuildRequest& request, const spin::SourceFile& top) {
  // Refused before anything is compiled, with status 2 because the request is at fault and not the
  // source. An explicit --par 0 equals the default and passes.
  if (request.par != 0)
    return Refused(std::string(tool) + ": --par goes with a DAT source; " + top.shown +
                       " is a Spin program, which gives its cogs their PAR itself",
                   2);
  bool withKernel = false;
  std::vector<std::string> read;
  // Wraps the folder search to note two things on the way: whether the debug kernel is asked for
  // by name, and the key of each object that was read. The lambda refers to locals of this
  // function, so it must not be kept after the compilation.
  const spin::ObjectFinder find = [&withKernel, &read, inner = ObjectFinderIn(request.libraries)](
                                      const std::string& name, const std::string& fromKey, spin::SourceFile& file,
                                      std::string& error) {
    withKernel = withKernel || IsKernelObject(name);
    if (!inner(name, fromKey, file, error)) return false;
    read.push_back(file.key);
    return true;
  };
  // Data files go into the same list as the objects, so one comparison with the output covers
  // both.
  spin::Compiled compiled = spin::CompileProgram(top, find, DataFileFinderIn(request.libraries, &read));
  if (!compiled.ok()) return Refused(front::FormatDiagnostics(compiled.errors));
  // Must come before the return below, which moves the binary out of compiled.
  std::string note = withKernel ? SlowKernelNote(tool, top, compiled.binary) : std::string{};
  return {std::move(compiled.binary), {}, 0, std::move(note), std::move(read)};
}

// A DAT source with the debug kernel.
BuildResult BuildDatProgram(std::string_view tool, const BuildRequest& request) {
  pasm::Program source;
  std::string error;
  std::vector<std::string> dataFiles;
  // The assembler's error is passed on unchanged, while one from BuildDebugImage gets the tool and
  // the source's file name put before it.
  if (!AssembleFile(tool, request.source, source, error, &dataFiles)) return Refused(error);
  std::optional<std::vector<uint8_t>> image = image::BuildDebugImage(source, request.par, error);
  if (!image) return Refused(std::string(tool) + ": " + fs::path(request.source).filename().string() + ' ' + error);
  return {std::move(*image), {}, 0, {}, std::move(dataFiles)};
}

// The exit status of writing the bytes as the whole of output.
int WriteOutput(std::string_view tool, const std::string& output, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (WriteBinaryFile(output, bytes.data(), bytes.size(), error)) return 0;
  std::cerr << tool << ": " << error << '\n';
  return 1;
}

}  // namespace

BuildResult BuildImage(std::string_view tool, const BuildRequest& request) {
  spin::SourceFile top;
  std::string error;
  if (!ReadSource(request.source, top, error)) return Refused(std::string(tool) + ": " + error);
  // The contents choose the path, not the file name: a source with methods is a whole program, one
  // without is taken as DAT with the debug kernel.
  BuildResult built = spin::HasMethods(top.bytes) ? BuildProgram(tool, request, top) : BuildDatProgram(tool, request);
  // The status is tested first because a refused build has no image to expand.
  if (built.status == 0 && request.eeprom) built.image = image::DownloadedHubRam(built.image);
  // The source goes to the front even when the build was refused; after a refusal it is the only
  // entry.
  built.inputs.insert(built.inputs.begin(), request.source);
  return built;
}

int BuildImageFile(std::string_view tool, const BuildRequest& request, const std::string& output) {
  BuildResult built = BuildImage(tool, request);
  if (built.status != 0) {
    PrintErrors(built.error);
    return built.status;
  }
  // Comes before the write, which would replace an input, and before the note, so that a refused
  // output is not preceded by a remark on an image nobody gets.
  if (const std::string clash = OutputOverInput(tool, output, built.inputs); !clash.empty()) {
    std::cerr << clash;
    return 1;
  }
  std::cerr << built.note;
  return WriteOutput(tool, output, built.image);
}

int AssembleToFile(std::string_view tool, const std::string& source, const std::string& output) {
  pasm::Program program;
  std::string error;
  // Starts with the source itself, so that the comparison with the output covers it as well as the
  // data files.
  std::vector<std::string> inputs{source};
  if (!AssembleFile(tool, source, program, error, &inputs)) {
    PrintErrors(error);
    return 1;
  }
  if (const std::string clash = OutputOverInput(tool, output, inputs); !clash.empty()) {
    std::cerr << clash;
    return 1;
  }
  // The note on child objects waits for a successful write; after a failure the user sees only the
  // reason.
  if (WriteOutput(tool, output, program.image) != 0) return 1;
  if (program.hasChildObjects) std::cerr << ChildObjectsNote(tool, source);
  return 0;
}

int ListToStandardOutput(std::string_view tool, const std::string& source) {
  std::string listing, error;
  bool hasChildObjects = false;
  if (!ListSource(tool, source, listing, hasChildObjects, error)) {
    PrintErrors(error);
    return 1;
  }
  // Goes to standard error, so that a redirected listing holds nothing but the listing.
  if (hasChildObjects) std::cerr << ChildObjectsNote(tool, source);
  // Standard output may be a file on a full disk too.
  if (std::cout << listing << std::flush) return 0;
  std::cerr << tool << ": cannot write the listing to standard output: " << std::strerror(errno) << '\n';
  return 1;
}

}  // namespace owlet::build
