#include "text/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace owlet {

namespace {

namespace fs = std::filesystem;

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
// that name is opened. nullptr, with errno saying why, when none can be made
// there.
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

// A folder that refuses a new file may still let its files be written.
bool RefusedByPermission(int error) { return error == EACCES || error == EPERM; }

}  // namespace

bool ReplacingFile::Fail(int error) {
  failed_ = true;
  error_ = std::strerror(error);
  return false;
}

bool ReplacingFile::Open(const std::string& path, Devices devices) {
  Abandon();
  failed_ = false;
  error_.clear();
  const fs::path target = LinkTarget(path);
  target_ = target.string();
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  const bool exists = fs::exists(status);
  if (fs::is_directory(status)) return Fail(EISDIR);
  if (exists && !fs::is_regular_file(status)) {
    if (devices == Devices::kRefused) {
      failed_ = true;
      error_ = "not a plain file";
      return false;
    }
    file_ = std::fopen(target_.c_str(), "wb");
    return file_ != nullptr || Fail(errno);
  }
  if (exists) {
    // Opening to append changes nothing and tells whether the file may be written.
    std::FILE* probe = std::fopen(target_.c_str(), "ab");
    if (probe == nullptr) return Fail(errno);
    std::fclose(probe);
  }
  fs::path temp;
  file_ = CreateBeside(target, temp);
  if (file_ == nullptr) {
    const int error = errno;
    if (!RefusedByPermission(error)) return Fail(error);
    file_ = std::fopen(target_.c_str(), "wb");
    return file_ != nullptr || Fail(errno);
  }
  temp_ = temp.string();
  if (exists) fs::permissions(temp, status.permissions(), fs::perm_options::replace, ec);
  return true;
}

bool ReplacingFile::Write(std::string_view bytes) {
  if (failed_ || file_ == nullptr) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
  return Fail(errno);
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr) return false;
  std::FILE* file = file_;
  file_ = nullptr;
  // The close writes what is still buffered: its failure is a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!failed_ && !closed) Fail(errno);
  if (!failed_ && !temp_.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (failed_) {
    Abandon();
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacingFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

}  // namespace owlet
