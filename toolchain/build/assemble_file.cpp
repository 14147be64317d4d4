/*
 * Takes one source from its path to an assembled program or a listing. ListSource calls
 * AssembleFile, which reads the bytes and hands them to AssembleInItsObject. A failure in reading
 * or assembling comes back as false with its text in error.
 */
#include "toolchain/build/assemble_file.h"

#include <filesystem>

#include "toolchain/build/binary_file.h"
#include "toolchain/build/source_folders.h"
#include "toolchain/front/source.h"
#include "toolchain/spin/object_declarations.h"

namespace owlet::build {

pasm::Program AssembleInItsObject(std::string_view bytes, const std::string& path,
                                  const front::ObjectConstantLookup& objects, std::vector<std::string>* dataFiles) {
  const front::Source source(bytes);
  pasm::AssembleOptions options;
  options.objects = objects;
  options.header = spin::StandaloneHeader(source.Lines());
  const spin::DataFileFinder files = DataFileFinderIn({}, dataFiles);
  // The finder also needs the path of the source that asks, so this adds it. files is a local held
  // by reference: the callback must not be kept after the return.
  options.files = [&files, &path](const std::string& name, std::string& read, std::string& why) {
    return files(name, path, read, why);
  };
  return pasm::Assemble(source.Lines(), source.Errors(), options);
}

bool AssembleFile(std::string_view tool, const std::string& path, pasm::Program& assembled, std::string& error,
                  std::vector<std::string>* dataFiles) {
  std::vector<uint8_t> bytes;
  if (!ReadBinaryFile(path, bytes, error)) {
    error = std::string(tool) + ": " + error;
    return false;
  }
  // The empty lookup means that no constants of child objects are supplied here.
  assembled = AssembleInItsObject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path,
                                  {}, dataFiles);
  if (!assembled.ok()) {
    // Messages carry the name without its folders, "a.spin" for "src/a.spin"; assembled already
    // holds the failed result.
    error = pasm::FormatErrors(assembled, std::filesystem::path(path).filename().string());
    return false;
  }
  return true;
}

bool ListSource(std::string_view tool, const std::string& path, std::string& listing, bool& hasChildObjects,
                std::string& error) {
  pasm::Program assembled;
  // On failure listing and hasChildObjects keep their earlier values.
  if (!AssembleFile(tool, path, assembled, error)) return false;
  listing = pasm::FormatListing(assembled);
  hasChildObjects = assembled.hasChildObjects;
  return true;
}

std::string ChildObjectsNote(std::string_view tool, const std::string& path) {
  return std::string(tool) + ": " + std::filesystem::path(path).filename().string() +
         ": the code of its OBJ children is not included, only its own DAT\n";
}

}  // namespace owlet::build
