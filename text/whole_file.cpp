#include "text/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace owlet {

namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 64 * 1024;
constexpr int kMaxLinkHops = 40;  // as many as the system follows
constexpr int kUniqueNameTries = 100;
constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The file the name leads to, through every symbolic link; it need not
// exist. A relative link is read from the folder of the link.
fs::path LinkTarget(fs::path path) {
  std::error_code ec;
  for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(path, ec); ++hop) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// Creates a new file beside target whose name nobody holds, as mkstemp does:
// "x" makes the creation exclusive, so neither a leftover file nor a link of
// that name is opened. nullptr when none can be made there.
std::FILE* CreateBeside(const fs::path& target, fs::path& name) {
  std::random_device seed;
  std::mt19937 rng(seed());
  std::uniform_int_distribution<size_t> pick(0, kNameCharacters.size() - 1);
  for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) suffix += kNameCharacters[pick(rng)];
    name = target;
    name += suffix;
    errno = 0;
    if (std::FILE* file = std::fopen(name.c_str(), "wbx")) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// Writes the text and closes the file; true when all of it was written.
bool WriteAndClose(std::FILE* file, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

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
  const fs::path target = LinkTarget(path);
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) return false;
  if (exists) {
    // Opening to append changes nothing and tells whether the file may be written.
    std::FILE* probe = std::fopen(target.c_str(), "ab");
    if (probe == nullptr) return false;
    std::fclose(probe);
  }
  fs::path temp;
  std::FILE* file = CreateBeside(target, temp);
  if (file == nullptr) {
    std::FILE* inPlace = std::fopen(target.c_str(), "wb");
    return inPlace != nullptr && WriteAndClose(inPlace, text);
  }
  if (exists) fs::permissions(temp, status.permissions(), fs::perm_options::replace, ec);
  if (WriteAndClose(file, text)) {
    fs::rename(temp, target, ec);
    if (!ec) return true;
  }
  fs::remove(temp, ec);
  return false;
}

}  // namespace owlet
