#include <string_view>

#include "sim/cli/program_source.h"
#include "sim/pasm/pasm.h"

namespace owlet::sim::cli {

namespace {

bool ReadSource(const std::string& path, std::string& text, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadBinaryFile(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool AssembleSource(const std::string& path, LoadedProgram& program, std::string& error) {
  std::string text;
  if (!ReadSource(path, text, error)) return false;
  pasm::Program assembled = pasm::Assemble(text);
  if (!assembled.ok()) {
    error = pasm::FormatErrors(assembled, BaseName(path));
    return false;
  }
  program.image = assembled.image;
  program.firstOrgOffset = assembled.firstOrgOffset;
  program.clockHz = assembled.clockFrequency;
  return true;
}

bool ListSource(const std::string& path, std::string& listing, std::string& error) {
  std::string text;
  if (!ReadSource(path, text, error)) return false;
  pasm::Program assembled = pasm::Assemble(text);
  if (!assembled.ok()) {
    error = pasm::FormatErrors(assembled, BaseName(path));
    return false;
  }
  listing = pasm::FormatListing(assembled);
  return true;
}

}  // namespace owlet::sim::cli
