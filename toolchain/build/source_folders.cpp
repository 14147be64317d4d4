/*
 * Finds and reads the files that a source names. ObjectFinderIn and DataFileFinderIn return
 * callbacks for the compiler, and both search through Find, which starts from the key of the
 * naming file. ReadSource makes that key, so a file found in a library folder has its own children
 * looked for beside it first.
 */
#include "toolchain/build/source_folders.h"

#include <filesystem>
#include <optional>

#include "toolchain/build/binary_file.h"

namespace owlet::build {
namespace {

namespace fs = std::filesystem;

// fileName beside fromKey's file, else in the first library folder that
// holds it.
std::optional<fs::path> Find(const std::string& fileName, const std::string& fromKey,
                             const std::vector<std::string>& libraries) {
  // A key without a folder gives an empty path here, and the candidate is then relative to the
  // current folder. An absolute fileName replaces the folder when joined.
  std::vector<fs::path> folders{fs::path(fromKey).parent_path()};
  for (const std::string& l : libraries) folders.emplace_back(l);
  for (const fs::path& folder : folders) {
    const fs::path candidate = folder / fileName;
    // With an error code, a missing or unreadable folder yields false and the search goes on
    // instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

bool ReadSource(const std::string& path, spin::SourceFile& file, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadBinaryFile(path, bytes, error)) return false;
  std::error_code ec;
  // Resolves links and dots, so "a/../b.spin" and "b.spin" share one key when folder a is a plain
  // folder. If that fails, the path as given serves as key.
  const fs::path canonical = fs::weakly_canonical(path, ec);
  file.key = ec ? path : canonical.string();
  file.shown = fs::path(path).filename().string();
  file.bytes.assign(bytes.begin(), bytes.end());
  return true;
}

// An OBJ name gets ".spin" unless it ends so, in that letter case, as the
// reference compiler adds it ("c.SPIN" is "c.SPIN.spin").
spin::ObjectFinder ObjectFinderIn(const std::vector<std::string>& libraries) {
  // The folder list is copied into the callback, which may thus outlive the caller's vector.
  return [libraries](const std::string& name, const std::string& fromKey, spin::SourceFile& file,
                     std::string& error) {
    const std::string fileName = name.ends_with(".spin") ? name : name + ".spin";
    // The first file found settles it: if it cannot be read, that error is returned and no later
    // folder is tried.
    if (const std::optional<fs::path> found = Find(fileName, fromKey, libraries))
      return ReadSource(found->string(), file, error);
    error = "cannot find object \"" + name + "\" (" + fileName + ") beside the source or in a --lib folder";
    return false;
  };
}

spin::DataFileFinder DataFileFinderIn(const std::vector<std::string>& libraries, std::vector<std::string>* found) {
  // Unlike the folders, found is held as a pointer, so the vector must live as long as the
  // callback is used.
  return [libraries, found](const std::string& name, const std::string& fromKey, std::string& bytes,
                            std::string& error) {
    const std::optional<fs::path> path = Find(name, fromKey, libraries);
    std::vector<uint8_t> read;
    if (!path) {
      error = "cannot find the file \"" + name + "\" beside the source or in a --lib folder";
      return false;
    }
    if (!ReadBinaryFile(path->string(), read, error)) return false;
    // Recorded only after a successful read, and as the path found, not its canonical form; the
    // output check compares identities and does not need one.
    if (found) found->push_back(path->string());
    bytes.assign(read.begin(), read.end());
    return true;
  };
}

}  // namespace owlet::build
