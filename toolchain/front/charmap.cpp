#include "toolchain/front/charmap.h"

#include <array>
#include <cstddef>

namespace owlet::front {
namespace {

// The compiler folds a character into 2,048 table slots: the low eleven bits,
// with bit 8 set for U+2000..U+2FFF and the like (bit 13 set, bit 12 clear),
// so that the arrows and symbols of that range meet the font's glyphs.
constexpr size_t kSlots = 2048;

constexpr size_t SlotOf(char16_t c) {
  const unsigned u = c;
  return (u | ((u >> 5) & ~(u >> 4) & 0x100u)) & 0x7FFu;
}

// Slots that keep their own code: tab, line ends and the printable ranges.
struct Run {
  uint16_t first, last;
};
constexpr Run kSame[] = {{0x009, 0x00A}, {0x00D, 0x00D}, {0x016, 0x08F}, {0x0A0, 0x0A3}, {0x0A5, 0x0FE}};

// Slots whose glyph the font keeps elsewhere.
struct Moved {
  uint16_t slot;
  uint8_t byte;
};
constexpr Moved kMoved[] = {
    {0x122, 0x0F}, {0x123, 0x0E},                                 // U+2122 trade mark, ...
    {0x190, 0x02}, {0x191, 0x04}, {0x192, 0x03}, {0x193, 0x05},   // arrows U+2190..U+2193
    {0x1AC, 0xA4},                                                // U+20AC euro sign
    {0x31A, 0x15}, {0x348, 0x14},                                 // U+221A root, U+2248 almost equal
    {0x394, 0x10}, {0x3A3, 0x12}, {0x3A9, 0x13}, {0x3C0, 0x11},   // Greek capitals and pi
    {0x500, 0x90}, {0x502, 0x91}, {0x50C, 0x9F}, {0x510, 0x9E},   // box drawing U+2500..
    {0x514, 0x9D}, {0x518, 0x9C}, {0x51C, 0x95}, {0x523, 0x99},
    {0x524, 0x94}, {0x52B, 0x98}, {0x52C, 0x97}, {0x533, 0x9B},
    {0x534, 0x96}, {0x53B, 0x9A}, {0x53C, 0x92}, {0x54B, 0x93},
    {0x5B6, 0x07}, {0x5C0, 0x06},                                 // U+25B6, U+25C0 triangles
};

constexpr std::array<uint8_t, kSlots> kTable = [] {
  std::array<uint8_t, kSlots> table{};
  table.fill(0xFF);
  for (const Run& r : kSame)
    for (unsigned s = r.first; s <= r.last; ++s) table[s] = static_cast<uint8_t>(s);
  for (const Moved& m : kMoved) table[m.slot] = m.byte;
  return table;
}();

}  // namespace

uint8_t FontByte(char16_t unit) { return kTable[SlotOf(unit)]; }

}  // namespace owlet::front
