#pragma once
// The smallest Spin programs: a top object with one method, no variables
// and a DAT block, laid out as a Spin compiler lays it out, so that the
// ROM's booter and Spin interpreter start it. Its method is a few
// statements of coginit.
//
// Layout: the header, then at pbase ($0010) the object: its size (a word),
// the method count plus one and the child object count (a byte each), the
// one method's entry (its bytecode's offset from pbase, its locals' size),
// the DAT block at $0018 in whole longs, the method's bytecode padded to a
// long. The variables follow at vbase (none), then the first call's frame
// and the stack.

#include <cstdint>
#include <span>
#include <vector>

namespace owlet::image {

// Where the DAT block lies: its offset in the object and in hub RAM.
inline constexpr uint16_t kDatObjectOffset = 8;
inline constexpr uint32_t kDatHubAddress = 0x0010 + kDatObjectOffset;

// Spin bytecode of the statements a launcher is made of, each call one
// step of the method, in order.
class SpinMethod {
public:
  SpinMethod& PushZero();
  // The hub address of a byte of the object's DAT block (@label), given by
  // its offset in the block.
  SpinMethod& PushDatAddress(uint32_t datOffset);
  // coginit(cog, code, par) of the three pushed values, as a statement: no
  // result is left on the stack.
  SpinMethod& CogInit();
  SpinMethod& Return();
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
};

// The .binary image: the header with the clock, the object with dat and the
// method's bytecode, the checksum.
std::vector<uint8_t> OneMethodImage(std::span<const uint8_t> dat, const SpinMethod& method, uint32_t clockHz,
                                    uint8_t clockMode);

}  // namespace owlet::image
