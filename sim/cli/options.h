#pragma once
// The command line of owlet-sim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace owlet::sim::cli {

struct Options {
  std::string source;     // SOURCE: a Spin file to assemble
  std::string imageFile;  // --image: a raw DAT image instead
  int port = 6;
  uint32_t par = 0;
  std::optional<uint32_t> pins;  // external levels; the default pulls up P28..P31
  bool fast = false;
  bool instant = false;
  std::string vcdFile;
  std::optional<uint64_t> runCycles;
  std::string dumpCog;
  std::string dumpHub;
  bool assembleOnly = false;
  std::string output;  // -o with --assemble-only
  bool list = false;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name. On a bad command line
// returns nothing and sets error to a message for the user.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char kUsage[];

}  // namespace owlet::sim::cli
