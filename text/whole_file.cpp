#include "text/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "text/replacing_file.h"

namespace owlet {

namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 64 * 1024;

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::string& bytes, size_t limit) {
  bytes.clear();
  std::error_code ec;
  if (fs::is_directory(path, ec)) return FileRead::Unreadable;
  // istream::read turns a failing read into badbit; it never throws.
  std::ifstream file(path, std::ios::binary);
  if (!file) return FileRead::Unreadable;
  // A regular file is read straight into place; one that grows meanwhile,
  // and anything that has no size, is read on in pieces.
  const auto size = fs::file_size(path, ec);
  if (!ec) bytes.resize(static_cast<size_t>(std::min<uintmax_t>(size, limit + 1)));
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(file.gcount()));
  char chunk[kChunk];
  while (bytes.size() <= limit && (file.read(chunk, kChunk) || file.gcount() > 0)) {
    bytes.append(chunk, static_cast<size_t>(file.gcount()));
  }
  const FileRead result = file.bad() ? FileRead::Unreadable : bytes.size() > limit ? FileRead::TooLarge : FileRead::Ok;
  if (result != FileRead::Ok) std::string().swap(bytes);
  return result;
}

bool ReplaceWholeFile(const std::string& path, std::string_view text) {
  ReplacingFile file;
  return file.Open(path) && file.Write(text) && file.Commit();
}

}  // namespace owlet
