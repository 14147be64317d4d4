// Programs of the kind users write: a serial transmitter, an SPI master, a
// PWM loop and a logger saved as UTF-16, with CON blocks, Spin methods, local
// labels, tables and strings.

#include <gtest/gtest.h>

#include <vector>

#include "toolchain/pasm/pasm.h"
#include "tests/toolchain/pasm/fixture.h"

namespace owlet::pasm {
namespace {

struct Spot {
  int index;       // the long's place after the first org (its cog address until a res)
  uint32_t value;  // encodings worked out by hand from the instruction format
};

struct Source {
  const char* name;
  size_t imageSize;
  int64_t clockHz;
  std::vector<Spot> spots;
};

class SourceTest : public ::testing::TestWithParam<Source> {};

TEST_P(SourceTest, AssemblesWithoutErrors) {
  const Source& s = GetParam();
  Program program = Assemble(pasm_test::ReadFixture(std::string(s.name) + ".spin"));
  EXPECT_EQ(FormatErrors(program, s.name), "");
  EXPECT_EQ(program.image.size(), s.imageSize);
  EXPECT_EQ(program.clockHz, s.clockHz);
  for (const Spot& spot : s.spots)
    EXPECT_EQ(pasm_test::LongAt(program.image, program.firstOrgOffset + 4 * static_cast<size_t>(spot.index)),
              spot.value)
        << "long " << spot.index;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SourceTest,
    ::testing::Values(
        Source{"serial_tx", 0x80, 80'000'000,
               {{0x00, 0x68BFE819},    // or outa, txmask
                {0x09, 0x5C680002},    // if_z jmp #restart
                {0x0A, 0x5CFC300F},    // call #send: jmpret send_ret, #send
                {0x0D, 0xE4FC4404},   // djnz count, #:read (the :read of restart)
                {0x1A, 694},           // 80_000_000 / 115_200
                {0x1B, 0x6C6C6548}}},  // "Hell"
        Source{"spi", 0xA8, 0,
               {{0x0A, 0x5CE84617},    // if_e call #read
                {0x0E, 0x2CFC5818},    // shl value, #32 - BITS
                {0x1B, 0x613C4FF2},    // test miso_mask, ina wc
                {0x28, 0x00000007}}},  // |< CS | |< CLK | |< MOSI
        Source{"pwm", 0x4C, 80'000'000,
               {{0x07, 0xA4BFF813},    // neg phsa, duty
                {0x0A, 0x10000010},    // NCO_SINGLE << 26 | PWM_PIN
                {0x0E, 0x17700FA0},    // words PERIOD / 2, PERIOD * 3 / 4
                {0x11, 0x3FC00000},    // 1.5
                {0x12, 0xBE800000}}},  // -0.25
        // Saved by the Propeller Tool: UTF-16 with CR LF; comments inside a
        // statement and an enumeration; @ counts the two methods; code
        // after a res sits a long apart from its cog address.
        Source{"logger_utf16", 0x3C, 80'000'000,
               {{0x00, 0xA0BC0FF0},    // mov ptr, par
                {0x02, 0x5C680000},    // if_z { ... } jmp #entry
                {0x03, 0x083C0C07},    // wrlong state, { two lines } ptr
                {0x06, 0x00000001},    // RUNNING, after a comment in the list
                {0x07, 0x00000030},    // @unit_c: 12 + 36
                {0x08, 0x00000033},    // @unit_us: 12 + 39
                {0x09, 0xB50043B0},    // "°C", 0, then the "µ" of unit_us
                {0x0A, 0x00000073}}}), // "s", 0, then padding before ring
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace owlet::pasm
