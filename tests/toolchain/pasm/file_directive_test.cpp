// DAT's "file": the bytes of a file the caller reads (beside the source),
// where they stand, named as bytes; names with folders are refused, as the
// reference compiler refuses them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

// The reader holds the map by reference, so the map must outlive the Assemble call; temporaries
// passed by the tests do, as they last to the end of the full expression. A name absent from the
// map returns false with an error text, which the tests expect to see after the line number.
Program WithFiles(const std::string& source, const std::map<std::string, std::string>& files) {
  AssembleOptions options;
  options.files = [&files](const std::string& name, std::string& bytes, std::string& error) {
    auto it = files.find(name);
    if (it == files.end()) {
      error = "cannot find the file \"" + name + "\"";
      return false;
    }
    bytes = it->second;
    return true;
  };
  return Assemble(source, options);
}

TEST(FileDirective, PutsTheBytesWhereTheyStand) {
  // Worked layout: the word fills bytes 0 and 1, a's three bytes take 2 to 4, padding runs to 7,
  // b's long stands at 8 and the second copy at 12 to 14, 15 bytes in all.
  const Program program = WithFiles("DAT\n  word 1\na file \"d.bin\"\nb long 7\n  file \"d.bin\"\n", {{"d.bin", "ABC"}});
  ASSERT_EQ(FormatErrors(program, "t"), "");
  const std::string image(program.image.begin(), program.image.end());
  // The length is given because the text holds zero bytes. The literals are split since A, B and C
  // are hex digits and would otherwise join the escape before them.
  EXPECT_EQ(image, std::string("\x01\x00" "ABC" "\x00\x00\x00" "\x07\x00\x00\x00" "ABC", 15));
  EXPECT_EQ(program.names.at("A").hubOffset, 2u);
  EXPECT_EQ(program.names.at("A").size, 1);
  EXPECT_EQ(program.names.at("B").hubOffset, 8u);
}

TEST(FileDirective, RefusesWhatItCannotRead) {
  const std::map<std::string, std::string> files = {{"d.bin", "ABC"}};
  // The names with folders expect the message about the folder, not the reader's "cannot find",
  // although the map lacks them too.
  const std::pair<const char*, const char*> cases[] = {
      {"DAT\n  file \"missing.bin\"\n", "t:2: cannot find the file \"missing.bin\"\n"},
      {"DAT\n  file \"sub/d.bin\"\n", "t:2: file \"sub/d.bin\": a file's name holds no '/' (no folders)\n"},
      {"DAT\n  file \"..\\d.bin\"\n", "t:2: file \"..\\d.bin\": a file's name holds no '\\' (no folders)\n"},
      {"DAT\n  file d\n", "t:2: file needs a file's name in quotes\n"},
      {"DAT\n  file \"d.bin\", 5\n", "t:2: unexpected ','\n"},
  };
  for (const auto& [source, says] : cases) EXPECT_EQ(FormatErrors(WithFiles(source, files), "t"), says) << source;
  // Plain Assemble gets no reader at all, which has an error of its own, distinct from a reader
  // that fails.
  EXPECT_EQ(FormatErrors(Assemble("DAT\n  file \"d.bin\"\n"), "t"),
            "t:2: file \"d.bin\" needs the source's folder, which this assembly has not\n");
}

}  // namespace
}  // namespace owlet::pasm
