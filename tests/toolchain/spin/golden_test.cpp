// The reference compiler's images (tests/fixtures/boot), made again from
// their sources byte for byte: hello.spin with FullDuplexSerial.spin (a
// UTF-16 file), and the three launchers.

#include <gtest/gtest.h>

#include "toolchain/image/program_image.h"
#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SpinGolden, ImagesAreTheReferenceCompilersByteForByte) {
  for (const char* name : {"launch1", "launch2", "launch3", "hello"}) {
    SCOPED_TRACE(name);
    const std::string top = std::string(name) + ".spin";
    const Compiled compiled =
        CompileFiles({{top, BootFixture(top)}, {"FullDuplexSerial.spin", BootFixture("FullDuplexSerial.spin")}}, top);
    ASSERT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
    EXPECT_EQ(compiled.binary, Bytes(BootFixture(std::string(name) + ".binary")));
  }
}

TEST(SpinGolden, TheEepromImageIsTheDownloadedRam) {
  const Compiled compiled = CompileFiles(
      {{"hello.spin", BootFixture("hello.spin")}, {"FullDuplexSerial.spin", BootFixture("FullDuplexSerial.spin")}},
      "hello.spin");
  ASSERT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  EXPECT_EQ(image::DownloadedHubRam(compiled.binary), Bytes(BootFixture("hello.eeprom")));
}

}  // namespace
}  // namespace owlet::spin::test
