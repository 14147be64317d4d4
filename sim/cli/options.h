#pragma once
// The command line of owlet-sim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace owlet::sim::cli {

struct Options {
  std::string program;    // PROGRAM: a Spin source, or a .binary/.eeprom image
  std::string imageFile;  // --image: a raw DAT image for the stand-in
  uint32_t port = 6;
  std::optional<uint32_t> baud;  // an image's line; the default is 115200
  uint32_t par = 0;
  std::optional<uint32_t> pins;  // external levels; the default pulls up P28..P31
  bool fast = false;
  bool instant = false;
  std::string eeprom;        // --eeprom: the file the board's EEPROM lives in
  bool eepromProtected = false;
  bool quickStart = false;
  std::optional<uint32_t> rcFastHz;
  std::string vcdFile;
  std::optional<uint64_t> runCycles;
  std::string serialIn;
  std::string dumpCog;
  std::optional<uint32_t> cog;
  std::string dumpHub;
  bool assembleOnly = false;
  bool buildImage = false;
  std::string output;  // -o with --assemble-only or --build-image
  std::vector<std::string> libraries;  // --lib: where --build-image finds OBJ children after the source's folder
  bool list = false;
  bool help = false;
  bool version = false;

  // The file that is run: PROGRAM or --image.
  const std::string& File() const { return program.empty() ? imageFile : program; }
  // Whether it boots on the whole chip (a program image, or no program but
  // an EEPROM file) or runs with the kernel stand-in in one cog (a source or
  // a raw DAT image).
  bool Boots() const;
};

// Parses the arguments after the program name. On a bad command line
// returns nothing and sets error to a message for the user.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
std::string Usage();

}  // namespace owlet::sim::cli
