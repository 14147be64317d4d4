#pragma once
// Runs a check as a user without privileges. The superuser writes into
// read-only files and folders, so a test of what a read-only file does runs
// its check in a child switched to "nobody", with the folder handed to that
// user; an unprivileged test process runs it itself.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace owlet::testing {

inline constexpr uid_t kNobody = 65534;

inline bool AsUnprivileged(const std::filesystem::path& folder, const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  std::error_code ec;
  if (lchown(folder.c_str(), kNobody, kNobody) != 0) return false;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (lchown(it->path().c_str(), kNobody, kNobody) != 0) return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace owlet::testing
