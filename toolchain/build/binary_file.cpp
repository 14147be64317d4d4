/*
 * Moves whole files between disk and byte vectors, turning a failure of either kind into one
 * message that names the path.
 */
#include "toolchain/build/binary_file.h"

#include "text/replacing_file.h"
#include "text/whole_file.h"

namespace owlet::build {

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::string text;
  const FileRead read = ReadWholeFile(path, text);
  if (read != FileRead::Ok) {
    error = "cannot read " + path + (read == FileRead::TooLarge ? ": too large" : "");
    return false;
  }
  // The caller's vector changes only here, so a failed read leaves it as it was.
  bytes.assign(text.begin(), text.end());
  return true;
}

bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
  ReplacingFile file;
  // The chain stops at the first step that fails, so Commit runs only after a complete Write, and
  // one Error() call below reports whichever step it was.
  if (file.Open(path, ReplacingFile::Devices::kWrittenThrough) &&
      file.Write({reinterpret_cast<const char*>(data), size}) && file.Commit())
    return true;
  error = "cannot write " + path + ": " + file.Error();
  return false;
}

}  // namespace owlet::build
