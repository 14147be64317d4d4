#include "sim/cli/stand_in_mode.h"

#include <iostream>
#include <string>

#include "sim/chip/kernel_engine.h"
#include "sim/cli/assemble_source.h"
#include "sim/cli/binary_file.h"
#include "sim/cli/notices.h"
#include "sim/cli/report.h"
#include "sim/cli/serve.h"
#include "sim/cli/vcd_writer.h"

namespace owlet::sim::cli {

namespace {

bool LoadProgram(const Options& options, LoadedProgram& program, std::string& error) {
  // ParseOptions allows only one of the two files. Either way error comes back ready to print,
  // since LoadRawImage adds the program's name itself.
  if (!options.imageFile.empty()) return LoadRawImage(options.imageFile, program, error);
  return AssembleSource(options.program, program, error);
}

// Runs the cog from address 12 as "r 12" would, for the given clocks (or
// until it jumps into the kernel), and writes the memory dumps.
int RunHeadless(const Options& options, KernelEngine& engine) {
  engine.RunFrom(kUserStart, *options.runCycles);
  bool ok = true;
  if (!options.dumpCog.empty()) {
    auto dump = CogDump(engine.ChipRef(), static_cast<int>(options.cog.value_or(kStandInCog)));
    // Writing before "&& ok" means one failed dump does not prevent the other.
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
  // Loads into a local program first, so a source that no longer assembles leaves the engine as it
  // was.
  if (!LoadProgram(options, program, error)) {
    PrintErrors(error);
    std::cerr << "owlet-sim: keeping the program loaded before\n";
    return;
  }
  vcd.Rebase();
  engine.Load(program.image, program.firstOrgOffset, program.clockHz);
  std::cout << "owlet-sim: program reloaded" << std::endl;
}

}  // namespace

int RunStandIn(const Options& options) {
  LoadedProgram program;
  std::string error;
  if (!LoadProgram(options, program, error)) {
    PrintErrors(error);
    return 1;
  }
  EngineOptions engineOptions;
  engineOptions.fast = options.fast;
  engineOptions.instant = options.instant;
  engineOptions.par = options.par;
  // Without --pins the engine's own default levels stay in force.
  if (options.pins) engineOptions.externalPins = *options.pins;
  KernelEngine engine(engineOptions);
  engine.ChipRef().OnNotReproduced(ReportNotReproduced);
  engine.Load(program.image, program.firstOrgOffset, program.clockHz);

  VcdWriter vcd;
  if (!options.vcdFile.empty() && !vcd.Open(options.vcdFile)) {
    std::cerr << "owlet-sim: cannot write " << options.vcdFile << '\n';
    return 1;
  }
  // Follows Load, which hands the engine the program's clock, so that ClockHz() is asked with the
  // program in place.
  vcd.Attach(engine.ChipRef(), engine.ClockHz());
  if (options.runCycles) return RunHeadless(options, engine);

  ServeSetup setup;
  setup.port = static_cast<int>(options.port);
  setup.fast = options.fast;
  setup.watched = options.File();
  setup.reload = [&] { Reload(options, engine, vcd); };
  // With --fast, the loop stops passing 0 to the server as soon as the cog no longer runs.
  setup.busy = [&] { return engine.Running(); };
  return ServeOnPty(engine, setup);
}

}  // namespace owlet::sim::cli
