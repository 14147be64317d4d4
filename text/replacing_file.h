#pragma once
// A file that is replaced whole or not at all. What is written goes to a new
// file of a name no other process can hold, beside the file the path leads
// to (through its symbolic links); once every byte is written and the new
// file is closed, it takes the old one's place by a rename and keeps its
// permissions. Until then, and whenever something fails, the old file stays
// as it was and the new one is removed: a full disk, a write error or a
// program that gives up leaves nothing half written.
//
// Where no file may be made beside it (a folder that refuses new files),
// the file is written in place, as it could be before. Each failure keeps
// its reason, the system's words for it.

#include <cstdio>
#include <string>
#include <string_view>

namespace owlet {

class ReplacingFile {
public:
  // What the path may lead to besides a plain file that is there or not.
  enum class Devices {
    kRefused,        // nothing else is written
    kWrittenThrough  // a device (/dev/null, /dev/stdout, /dev/full) is written as it is
  };

  ReplacingFile() = default;
  ~ReplacingFile() { Abandon(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Gets ready to replace the file at path; false with Error() when it may
  // not or cannot be written (a folder, a file that cannot be written).
  bool Open(const std::string& path, Devices devices = Devices::kRefused);
  // Appends bytes; false, now and for every later call, once a write failed.
  bool Write(std::string_view bytes);
  // Puts the file in place; false with Error() when any write, the close or
  // the rename failed, and then the old file is as it was.
  bool Commit();
  // Gives up: the new file goes, the old one stays.
  void Abandon();

  // Why the last call failed, in the system's words ("No space left on
  // device"); empty while nothing has.
  const std::string& Error() const { return error_; }

private:
  bool Fail(int error);

  std::FILE* file_ = nullptr;
  std::string target_;    // the file that is replaced
  std::string temp_;      // the new file beside it; empty when written in place
  bool failed_ = false;
  std::string error_;
};

}  // namespace owlet
