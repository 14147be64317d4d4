#pragma once
// A bootable program image of a source: a Spin program compiled with its
// objects, or a DAT source of the examples' form with the debug kernel.
// The programs that build (owlet-build, owlet-sim's aliases, the loader and
// the debugger's upload) all come here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace owlet::build {

struct BuildRequest {
  std::string source;
  std::vector<std::string> libraries;  // where OBJ children are found after the naming file's folder
  uint32_t par = 0;                    // a DAT source's PAR for its cog
  bool eeprom = false;                 // the 32 KB EEPROM image, not the binary
};

struct BuildResult {
  std::vector<uint8_t> image;  // empty unless built
  std::string error;           // what refused it, a line each
  // 0 built, 1 the source is refused, 2 the request does not fit the source
  // (a PAR for a Spin program, which sets its cogs' PAR itself).
  int status = 0;
  std::string note;  // what the user should know of an image that was built
  std::vector<std::string> inputs;  // the files read: the source, then its objects and DAT "file"s
};

// tool names the program in messages that are not about a source line.
BuildResult BuildImage(std::string_view tool, const BuildRequest& request);

// Builds the image and writes it to output, which must be none of the files
// read; the exit status, with the reason on standard error.
int BuildImageFile(std::string_view tool, const BuildRequest& request, const std::string& output);

// The DAT image of the source alone to output (not the source itself); the
// exit status.
int AssembleToFile(std::string_view tool, const std::string& source, const std::string& output);

// The assembler's listing of the source on standard output; the exit status.
int ListToStandardOutput(std::string_view tool, const std::string& source);

}  // namespace owlet::build
