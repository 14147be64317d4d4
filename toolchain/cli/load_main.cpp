// owlet-load: the OWLET toolchain's loader, through the ROM's booter.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "core/version.h"
#include "toolchain/build/binary_file.h"
#include "toolchain/build/build_image.h"
#include "toolchain/build/report.h"
#include "toolchain/cli/load_options.h"
#include "toolchain/cli/load_port.h"
#include "toolchain/cli/progress_line.h"
#include "toolchain/image/program_image.h"
#include "toolchain/loader/chip_loader.h"

namespace owlet::load::cli {
namespace {

// Names the program in its own messages and in those of the image builder.
constexpr char kTool[] = "owlet-load";

// The image to load: an image file as it is (the chip's booter judges its
// checksum), or a source built as owlet-build builds it.
std::optional<std::vector<uint8_t>> ProgramImage(const LoadOptions& o, int& status) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The name alone decides: a file with an image's name is never compiled, and one with another
  // name is never sent as it stands.
  if (image::ImageKindOfName(o.program)) {
    if (!build::ReadBinaryFile(o.program, bytes, error)) {
      std::cerr << kTool << ": " << error << '\n';
    } else if (bytes.size() < image::kImageHeaderBytes || bytes.size() > image::kImageRamBytes) {
      std::cerr << kTool << ": " << o.program << " is not a program image: it has " << bytes.size()
                << " bytes, a program has 16 to 32768\n";
    } else {
      return bytes;
    }
    // Reached by both failures above, an unreadable file and a wrong size; the good case has
    // returned by then.
    status = kProgramRefused;
    return std::nullopt;
  }
  // The last field stays false even with --eeprom: the loader gets the binary form, and the action
  // in its request says where the program goes.
  build::BuildResult built = build::BuildImage(kTool, {o.program, o.libraries, o.par, false});
  if (built.status == 0) return built.image;
  build::PrintErrors(built.error);
  // Build status 2 means the options do not suit the source, such as --par with a Spin program,
  // and so counts as a bad command line; any other failure lies with the program.
  status = built.status == 2 ? kBadCommandLine : kProgramRefused;
  return std::nullopt;
}

// Folds the loader's failures into the fewer exit statuses of the usage text: a port fault, a
// silent chip and a failed handshake all give 3, and both EEPROM failures give 5.
int StatusOf(loader::LoadFailure failure) {
  switch (failure) {
    case loader::LoadFailure::kNone: return kLoaded;
    case loader::LoadFailure::kImage: return kProgramRefused;
    case loader::LoadFailure::kPort:
    case loader::LoadFailure::kNoChip:
    case loader::LoadFailure::kHandshake: return kNoChipFound;
    case loader::LoadFailure::kChecksum: return kImageRefused;
    case loader::LoadFailure::kEepromProgram:
    case loader::LoadFailure::kEepromVerify: return kEepromFailed;
    case loader::LoadFailure::kStopped: return kChipStopped;
  }
  // Serves a value that no case names, so the function returns a status on every path.
  return kChipStopped;
}

// The words for success. The RAM branch need not look at stop, since ParseLoadOptions refuses
// --stop without --eeprom.
std::string Done(const LoadOptions& o, const loader::LoadResult& result, const std::string& device, size_t bytes) {
  if (o.find) return "a Propeller, version " + std::to_string(result.version) + ", on " + device;
  const std::string what = o.program + " (" + std::to_string(bytes) + " bytes)";
  if (!o.eeprom) return "loaded " + what + " into RAM on " + device + "; it runs";
  return "programmed " + what + " into the EEPROM on " + device + (o.stop ? "; the chip stops" : "; it runs");
}

int Main(int argc, char** argv) {
  std::string error;
  std::optional<LoadOptions> parsed = ParseLoadOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::cerr << kTool << ": " << error << "\nTry '" << kTool << " --help'.\n";
    return kBadCommandLine;
  }
  const LoadOptions& o = *parsed;
  if (o.help) {
    std::cout << LoadUsage();
    return 0;
  }
  if (o.version) {
    std::cout << VersionText(kTool);
    return 0;
  }
  std::vector<uint8_t> program;
  // The program is made before the port is opened, so a source that does not build leaves the port
  // alone. With --find the vector stays empty.
  if (!o.find) {
    int status = 0;
    std::optional<std::vector<uint8_t>> made = ProgramImage(o, status);
    if (!made) return status;
    program = std::move(*made);
  }
  const std::string device = PortDevice(o.port);
  std::unique_ptr<PosixSerialPort> port = PosixSerialPort::Open(device);
  if (!port) {
    std::cerr << kTool << ": cannot open the port " << device
              << " (is the board plugged in, is the port free, and is your user in the group dialout?)\n";
    return kNoChipFound;
  }
  loader::LoadRequest request;
  // Tested in this order, find wins, then the absence of --eeprom means RAM, and only then does
  // --stop matter: "--eeprom --stop" gives kEepromStop. --run is not looked at, as running is what
  // happens without --stop.
  request.action = o.find     ? loader::LoadAction::kFind
                   : !o.eeprom ? loader::LoadAction::kRam
                   : o.stop    ? loader::LoadAction::kEepromStop
                               : loader::LoadAction::kEepromRun;
  request.image = program;
  request.resetLine = o.rts ? ModemLine::kRts : ModemLine::kDtr;
  PosixClock clock;
  // Progress is shown only when standard error is a terminal and the load is estimated at more
  // than a second, 1'000'000 microseconds. The estimate reads the request, so its fields must be
  // set before this.
  ProgressLine line(kTool, isatty(STDERR_FILENO) && loader::LoadTimeUs(request) > 1'000'000);
  // The callback uses the same clock as the loader, so the times shown and those of the load
  // agree.
  const loader::LoadResult result = loader::LoadChip(*port, clock, request, [&](const loader::LoadProgress& p) {
    line.Show(p, clock.NowUs());
  });
  // Comes before either message, so that the progress line is finished on failure as on success.
  line.End();
  if (result.failure != loader::LoadFailure::kNone) {
    std::cerr << kTool << ": " << result.message << " (" << device << ")\n";
    return StatusOf(result.failure);
  }
  std::cout << kTool << ": " << Done(o, result, device, program.size()) << '\n';
  return kLoaded;
}

}  // namespace
}  // namespace owlet::load::cli

int main(int argc, char** argv) { return owlet::load::cli::Main(argc, argv); }
