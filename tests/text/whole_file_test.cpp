/*
 * Runs ReadWholeFile on real files and checks both the status it returns and the string it leaves.
 * The sizes lie on both sides of the limit, and the paths include a missing file, a folder and an
 * endless device.
 */
#include "text/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace owlet {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / "owlet-whole-file";
  fs::create_directories(dir);
  return dir / name;
}

TEST(ReadWholeFile, ReadsAFileUpToTheLimitAndNoMore) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t limit;
    FileRead result;
  };
  // The length 5 keeps the NUL inside the bytes; taken from the literal alone, the string would
  // end after "a".
  const Case cases[] = {
      {"empty", "", 8, FileRead::Ok},
      {"under the limit", std::string("a\0b\r\n", 5), 8, FileRead::Ok},
      {"at the limit", "12345678", 8, FileRead::Ok},
      {"one byte over", "123456789", 8, FileRead::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Scratch("file.bin");
    // The stream is a temporary, so the file is closed before it is read. Binary mode keeps the
    // line ends as given.
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Old text must go in either case: nine bytes against a limit of 8 leave an empty string, not
    // the first eight.
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(path.string(), bytes, c.limit), c.result);
    EXPECT_EQ(bytes, c.result == FileRead::Ok ? c.bytes : std::string());
  }
}

TEST(ReadWholeFile, WhatIsNoReadableFileIsUnreadableOrTooLarge) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile("/nonexistent/owlet/a.spin", bytes), FileRead::Unreadable);
  EXPECT_EQ(ReadWholeFile(::testing::TempDir(), bytes), FileRead::Unreadable) << "a folder";
  if (fs::exists("/dev/zero")) {
    // An input without end stops at the limit instead of filling the memory.
    EXPECT_EQ(ReadWholeFile("/dev/zero", bytes), FileRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace owlet
