/*
 * Copies a cog's RAM and the hub RAM of the chip it is given into the files the options name; an
 * empty name skips that dump.
 */
#include "sim/cli/dumps.h"

#include <iostream>
#include <string>

#include "sim/standin/kernel_stand_in.h"
#include "toolchain/build/binary_file.h"

namespace owlet::sim::cli {

namespace {

bool WriteDump(const std::string& path, const uint8_t* data, size_t size) {
  std::string error;
  if (build::WriteBinaryFile(path, data, size, error)) return true;
  std::cerr << "owlet-sim: " << error << '\n';
  return false;
}

}  // namespace

bool WriteDumps(const Options& options, Chip& chip, int defaultCog) {
  bool ok = true;
  if (!options.dumpCog.empty()) {
    const auto dump = CogDump(chip, static_cast<int>(options.cog.value_or(static_cast<uint32_t>(defaultCog))));
    ok = WriteDump(options.dumpCog, dump.data(), dump.size()) && ok;
  }
  if (!options.dumpHub.empty()) {
    const auto& ram = chip.HubRef().Ram();
    // WriteDump stands before ok, so the hub dump is still tried after the cog dump failed, and
    // that failure stays in the result.
    ok = WriteDump(options.dumpHub, ram.data(), ram.size()) && ok;
  }
  return ok;
}

}  // namespace owlet::sim::cli
