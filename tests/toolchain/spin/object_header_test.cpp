// Where a source's DAT lies in its object, which "@label" counts from: a
// header long, a long per method and a long per OBJ instance come before
// it. Assembled alone (owlet-build's .dat), the children are not compiled,
// so a count that needs their constants leaves "@label" unknown.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "toolchain/front/source_lines.h"
#include "toolchain/pasm/pasm.h"
#include "toolchain/spin/object_declarations.h"

namespace owlet::spin {
namespace {

pasm::Program AssembleAlone(const std::string& source) {
  std::vector<front::Diagnostic> errors;
  const std::vector<front::SourceLine> lines = front::ReadSourceLines(source, errors);
  pasm::AssembleOptions options;
  options.header = StandaloneHeader(lines);
  return pasm::Assemble(lines, std::move(errors), options);
}

std::vector<uint8_t> Longs(std::initializer_list<uint32_t> longs) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : longs)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return bytes;
}

TEST(ObjectHeader, CountsTheMethodsAndEveryInstance) {
  struct Case {
    const char* source;
    std::vector<uint8_t> image;
  };
  const Case cases[] = {
      {"OBJ\n"
       "  pwm[2] : \"pwm\"\n"
       "  uart : \"serial\"\n"
       "PUB main\n"
       "PRI helper\n"
       "PUB other\n"
       "DAT\n"
       "first   byte 1\n"
       "second  word @first, @second\n"
       "third   long @third, @:local\n"
       ":local  long @third + 4, @third - @first\n",
       {0x01, 0x00, 0x1C, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},
      // An array's count by a constant of the file.
      {"CON\n  N = 3\nOBJ servo[N] : \"servo\"\nPUB main\nDAT\nx       long @x\n", Longs({4 * (1 + 1 + 3)})},
      // Constants of children the DAT does not use change nothing.
      {"CON\n  BAUD = uart#BAUD, DOUBLE = BAUD * 2\nOBJ\n  uart : \"serial\"\nPUB main\nDAT\nx       long @x\n",
       Longs({12})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const pasm::Program program = AssembleAlone(c.source);
    EXPECT_EQ(pasm::FormatErrors(program, "t"), "");
    EXPECT_EQ(program.image, c.image);
  }
}

TEST(ObjectHeader, ACountFromAChildLeavesHubAddressesUnknown) {
  const pasm::Program program = AssembleAlone(
      "CON\n  PORTS = serial#PORTS\n"
      "OBJ\n  pwm[4] : \"pwm\"\n  uart[PORTS] : \"serial\"\n"
      "PUB main\nDAT\nx       long x, @x\n");
  EXPECT_EQ(pasm::FormatErrors(program, "t"),
            "t:8: '@x' needs the number of OBJ instances, which line 5 cannot give here ('PORTS' needs a constant "
            "of another object (serial#PORTS), which is not supported)\n");
}

TEST(ObjectHeader, TheAssemblerAloneKnowsNoChildsTables) {
  const pasm::Program program = pasm::Assemble("OBJ\n  uart : \"serial\"\nPUB main\nDAT\nx long @x\n");
  EXPECT_EQ(pasm::FormatErrors(program, "t"),
            "t:5: '@x' needs the tables of the OBJ children before the DAT, which only the Spin compiler lays out\n");
}

}  // namespace
}  // namespace owlet::spin
