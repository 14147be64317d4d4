#pragma once
// The command line of owlet-build.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace owlet::build::cli {

struct BuildOptions {
  std::string source;
  std::string output;                  // -o: NAME.binary, NAME.eeprom or NAME.dat
  std::vector<std::string> libraries;  // --lib
  uint32_t par = 0;
  bool list = false;
  bool help = false;
  bool version = false;
};

// What -o's name asks for.
enum class OutputKind { kBinary, kEeprom, kDat };
std::optional<OutputKind> OutputKindOfName(const std::string& name);

// Parses the arguments after the program name; on a bad command line
// returns nothing and sets error to a message for the user.
std::optional<BuildOptions> ParseBuildOptions(const std::vector<std::string>& args, std::string& error);

std::string BuildUsage();

}  // namespace owlet::build::cli
