#pragma once
// Program images for the tests: the reference compiler's (tests/fixtures/
// boot), and images of the form it makes of a top object whose one method
// is coginit(0, @entry, 0) (launch1.spin), with any DAT block in it.

#include <cstdint>
#include <string>
#include <vector>

namespace owlet::sim::test {

// A file of tests/fixtures/boot; fails the current test when it is missing.
std::vector<uint8_t> BootFixture(const std::string& name);

// The .binary image: header, the object with its one method, the DAT block
// at $0018 (whole longs), then the method's bytecode.
std::vector<uint8_t> LauncherImage(const std::vector<uint8_t>& dat, uint32_t clockHz = 80'000'000,
                                   uint8_t clockMode = 0x6F);

// echo.spin's image with the bit time of another baud rate (at 80 MHz).
std::vector<uint8_t> EchoImage(uint32_t baud = 115200);

// The DAT block of a fixture source (tests/fixtures/board), assembled by the
// project's assembler; fails the current test on errors.
std::vector<uint8_t> AssembledDat(const std::string& fixture);

}  // namespace owlet::sim::test
