// The settings reader on any "OWLET.ini": it reads without harm, and what it
// read of the port and the folders comes back unchanged after the program
// saves the settings and reads them again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/settings_file.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_program.h"

using owlet::fuzz::Require;
using namespace owlet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testing::ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  testing::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

  testing::TestProgram first;
  ReadSettings(first.cx, path);
  WriteSettings(first.cx, path);
  testing::TestProgram second;
  ReadSettings(second.cx, path);
  Require(second.st().ComNr == first.st().ComNr, "the COM port survives a save");
  Require(second.st().BinPath == first.st().BinPath, "the binary folder survives a save");
  Require(second.st().SpinPath == first.st().SpinPath, "the source folder survives a save");
  return 0;
}
