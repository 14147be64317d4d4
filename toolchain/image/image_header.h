#pragma once
// The first sixteen bytes of a program image, as a Spin compiler writes them
// and the ROM's booter and Spin interpreter read them: the clock the program
// runs at, a checksum byte, and the five words that tell the interpreter
// where the top object's code, its variables and its stack are.

#include <cstdint>
#include <span>

namespace owlet::image {

inline constexpr uint32_t kImageHeaderBytes = 16;
inline constexpr uint32_t kChecksumOffset = 5;

struct ImageHeader {
  uint32_t clockHz = 0;   // $0000: clkfreq, what the program takes its clock to be
  uint8_t clockMode = 0;  // $0004: the CLK register's value, applied by the booter
  uint8_t checksum = 0;   // $0005
  uint16_t pbase = 0;     // $0006: the top object's code (the booter wants $0010)
  uint16_t vbase = 0;     // $0008: its variables, right after the code
  uint16_t dbase = 0;     // $000A: the first method's locals
  uint16_t pcurr = 0;     // $000C: the first bytecode to run
  uint16_t dcurr = 0;     // $000E: the top of the stack
};

// Reads and writes the header at the start of bytes, which hold at least
// kImageHeaderBytes; numbers are little-endian as everywhere in hub RAM.
ImageHeader ReadImageHeader(std::span<const uint8_t> bytes);
void WriteImageHeader(const ImageHeader& header, std::span<uint8_t> bytes);

}  // namespace owlet::image
