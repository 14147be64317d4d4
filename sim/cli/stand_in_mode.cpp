#include "sim/cli/stand_in_mode.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "sim/standin/kernel_stand_in.h"
#include "sim/cli/dumps.h"
#include "sim/cli/program_source.h"
#include "sim/cli/notices.h"
#include "toolchain/build/report.h"
#include "sim/cli/serve.h"
#include "sim/cli/vcd_writer.h"

namespace owlet::sim::cli {

namespace {

bool LoadProgram(const Options& options, LoadedProgram& program, std::string& error) {
  if (!options.imageFile.empty()) return LoadRawImage(options.imageFile, program, error);
  return AssembleSource(options.program, program, error);
}

// Runs the cog from address 12 as "r 12" would, for the given clocks (or
// until it jumps into the kernel), with the program's text on standard
// output, and writes the memory dumps.
int RunHeadless(const Options& options, KernelStandIn& standIn) {
  // runCycles must be set here; RunStandIn tests it before calling.
  standIn.RunFrom(kUserStart, *options.runCycles, [](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  });
  return WriteDumps(options, standIn.ChipRef(), kStandInCog) ? 0 : 1;
}

// Loads into a program of its own first, so a source that fails to assemble leaves the running one
// untouched.
void Reload(const Options& options, KernelStandIn& standIn, VcdWriter& vcd) {
  LoadedProgram program;
  std::string error;
  if (!LoadProgram(options, program, error)) {
    build::PrintErrors(error);
    std::cerr << "owlet-sim: keeping the program loaded before\n";
    return;
  }
  // Comes before Load, whose restarted clock would otherwise be measured from the old base and
  // give wrong times in the dump.
  vcd.Rebase();
  standIn.Load(program.image, program.firstOrgOffset, program.clockHz);
  std::cout << "owlet-sim: program reloaded" << std::endl;
}

}  // namespace

int RunStandIn(const Options& options) {
  LoadedProgram program;
  std::string error;
  if (!LoadProgram(options, program, error)) {
    build::PrintErrors(error);
    return 1;
  }
  StandInOptions standInOptions;
  standInOptions.fast = options.fast;
  standInOptions.instant = options.instant;
  standInOptions.par = options.par;
  if (options.pins) standInOptions.externalPins = *options.pins;
  KernelStandIn standIn(standInOptions);
  standIn.ChipRef().OnNotReproduced(ReportNotReproduced);
  standIn.Load(program.image, program.firstOrgOffset, program.clockHz);

  // Declared after standIn and so destroyed before it: the writer's destructor detaches from a
  // chip that must still exist.
  VcdWriter vcd;
  if (!options.vcdFile.empty() && !vcd.Open(options.vcdFile)) return 1;
  vcd.Attach(standIn.ChipRef(), standIn.ClockHz());
  if (options.runCycles) {
    const int status = RunHeadless(options, standIn);
    return vcd.Close() ? status : 1;
  }

  ServeSetup setup;
  setup.port = static_cast<int>(options.port);
  setup.fast = options.fast;
  setup.watched = options.File();
  setup.reload = [&] { Reload(options, standIn, vcd); };
  setup.busy = [&] { return standIn.Running(); };
  const int status = ServeOnPty(standIn, setup);
  return vcd.Close() ? status : 1;
}

}  // namespace owlet::sim::cli
