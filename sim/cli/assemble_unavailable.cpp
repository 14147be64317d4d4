// Built only while the assembler library is not part of the tree.
#include "sim/cli/program_source.h"

namespace owlet::sim::cli {

bool AssembleSource(const std::string&, LoadedProgram&, std::string& error) {
  error = "this owlet-sim was built without the assembler; use --image FILE";
  return false;
}

bool ListSource(const std::string&, std::string&, std::string& error) {
  error = "this owlet-sim was built without the assembler";
  return false;
}

}  // namespace owlet::sim::cli
