// owlet-sim: the virtual Propeller for the OWLET debugger.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/posix_clock.h"
#include "sim/chip/kernel_engine.h"
#include "sim/chip/pty_link.h"
#include "sim/chip/serve_loop.h"
#include "sim/cli/options.h"
#include "sim/cli/program_source.h"
#include "sim/cli/vcd_writer.h"

namespace owlet::sim::cli {
namespace {

volatile std::sig_atomic_t gQuit = 0;
volatile std::sig_atomic_t gReload = 0;

void OnQuit(int) { gQuit = 1; }
void OnReload(int) { gReload = 1; }

void InstallSignals() {
  struct sigaction quit{};
  quit.sa_handler = OnQuit;
  sigaction(SIGINT, &quit, nullptr);
  sigaction(SIGTERM, &quit, nullptr);
  struct sigaction reload{};
  reload.sa_handler = OnReload;
  sigaction(SIGHUP, &reload, nullptr);
}

bool LoadProgram(const Options& options, LoadedProgram& program, std::string& error) {
  if (!options.imageFile.empty()) return LoadImage(options.imageFile, program, error);
  return AssembleSource(options.source, program, error);
}

int64_t ModificationTime(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

int AssembleOnly(const Options& options) {
  LoadedProgram program;
  std::string error;
  if (!AssembleSource(options.source, program, error)) {
    std::cerr << error;
    if (!error.empty() && error.back() != '\n') std::cerr << '\n';
    return 1;
  }
  if (!WriteBinaryFile(options.output, program.image.data(), program.image.size())) {
    std::cerr << "owlet-sim: cannot write " << options.output << '\n';
    return 1;
  }
  if (program.hasChildObjects) std::cerr << ChildObjectsNote(options.source);
  return 0;
}

int List(const Options& options) {
  std::string listing, error;
  bool hasChildObjects = false;
  if (!ListSource(options.source, listing, hasChildObjects, error)) {
    std::cerr << error;
    if (!error.empty() && error.back() != '\n') std::cerr << '\n';
    return 1;
  }
  if (hasChildObjects) std::cerr << ChildObjectsNote(options.source);
  std::cout << listing;
  return 0;
}

// Runs the cog from address 12 as "r 12" would, for the given clocks (or
// until it jumps into the kernel), and writes the memory dumps.
int RunHeadless(const Options& options, KernelEngine& engine) {
  engine.RunFrom(kUserStart, *options.runCycles);
  bool ok = true;
  if (!options.dumpCog.empty()) {
    auto dump = CogDump(engine.ChipRef(), kStandInCog);
    ok = WriteBinaryFile(options.dumpCog, dump.data(), dump.size()) && ok;
  }
  if (!options.dumpHub.empty()) {
    const auto& ram = engine.HubRef().Ram();
    ok = WriteBinaryFile(options.dumpHub, ram.data(), ram.size()) && ok;
  }
  if (!ok) std::cerr << "owlet-sim: cannot write a dump file\n";
  return ok ? 0 : 1;
}

void Reload(const Options& options, KernelEngine& engine, VcdWriter& vcd) {
  LoadedProgram program;
  std::string error;
  if (!LoadProgram(options, program, error)) {
    std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "")
              << "owlet-sim: keeping the program loaded before\n";
    return;
  }
  vcd.Rebase();
  engine.Load(program.image, program.firstOrgOffset, program.clockHz);
  std::cout << "owlet-sim: program reloaded" << std::endl;
}

int Serve(const Options& options, KernelEngine& engine, VcdWriter& vcd) {
  PtyLink link;
  std::string error;
  if (!link.Open(".", options.port, error)) {
    std::cerr << "owlet-sim: " << error << '\n';
    return 1;
  }
  InstallSignals();
  std::cout << "owlet-sim: listening on COM" << options.port << " (" << link.SlavePath() << ")"
            << std::endl;
  PosixClock clock;
  PtyServer server(link, engine, clock);
  std::string watched = options.imageFile.empty() ? options.source : options.imageFile;
  int64_t stamp = ModificationTime(watched);
  int64_t nextCheckUs = clock.NowUs();
  while (!gQuit) {
    server.ServeOnce(engine.Running() && options.fast ? 0 : 1);
    if (clock.NowUs() >= nextCheckUs) {
      nextCheckUs = clock.NowUs() + 300'000;
      int64_t now = ModificationTime(watched);
      if (now != stamp && now >= 0) {
        stamp = now;
        gReload = 1;
      }
    }
    if (gReload) {
      gReload = 0;
      Reload(options, engine, vcd);
    }
  }
  link.Close();
  std::cout << "owlet-sim: stopped" << std::endl;
  return 0;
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
    std::cout << kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "owlet-sim " << OWLET_VERSION << '\n';
    return 0;
  }
  if (options.assembleOnly) return AssembleOnly(options);
  if (options.list) return List(options);

  LoadedProgram program;
  if (!LoadProgram(options, program, error)) {
    std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
    return 1;
  }
  EngineOptions engineOptions;
  engineOptions.fast = options.fast;
  engineOptions.instant = options.instant;
  engineOptions.par = options.par;
  if (options.pins) engineOptions.externalPins = *options.pins;
  KernelEngine engine(engineOptions);
  engine.Load(program.image, program.firstOrgOffset, program.clockHz);

  VcdWriter vcd;
  if (!options.vcdFile.empty() && !vcd.Open(options.vcdFile)) {
    std::cerr << "owlet-sim: cannot write " << options.vcdFile << '\n';
    return 1;
  }
  vcd.Attach(engine.ChipRef(), engine.ClockHz());
  if (options.runCycles) return RunHeadless(options, engine);
  return Serve(options, engine, vcd);
}

}  // namespace
}  // namespace owlet::sim::cli

int main(int argc, char** argv) { return owlet::sim::cli::Main(argc, argv); }
