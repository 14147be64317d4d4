/*
 * Formats a hub page as text, four bytes to a viewer row and eight to a line of the saved file.
 * Longs are read through LongAt, which settles their byte order in one place. Row and line become
 * offsets unchecked, so callers must keep them within the page.
 */
#include "viewers/hub_page_text.h"

#include "p8x32a/byte_order.h"
#include "text/number_text.h"

namespace owlet {

namespace {

constexpr uint8_t kFirstShownCharacter = 14;  // lower bytes show as "."

uint32_t LongAt(const std::array<uint8_t, kHubPageBytes>& page, int offset) {
  return p8x32a::LittleEndianLong(page.data() + offset);
}

// Shows the bytes in address order, not as a long: hex 48 69 0D 21 ends in 'B Hi.!
std::string BytesBody(const std::array<uint8_t, kHubPageBytes>& page, int offset) {
  std::string hex = "$B ";
  std::string chars = "  'B ";
  for (int i = 0; i < 4; ++i) {
    const uint8_t b = page[static_cast<size_t>(offset + i)];
    if (i > 0) hex += ' ';
    hex += PadLeft(HexText(b), 2);
    chars += b < kFirstShownCharacter ? '.' : static_cast<char>(b);
  }
  return hex + chars;
}

}  // namespace

std::string HubRowText(const std::array<uint8_t, kHubPageBytes>& page, int32_t pageAddress, int row,
                       int format) {
  const int offset = 4 * row;
  // Paging has no upper bound, so the row address wraps rather than overflows.
  const auto address = static_cast<int32_t>(static_cast<uint32_t>(pageAddress) + static_cast<uint32_t>(offset));
  const uint32_t v = LongAt(page, offset);
  std::string text = PadLeft(HexText(address), 4) + ": ";
  switch (format) {
    case 1:
      // The cast makes the decimal signed: $FFFFFFFF reads -1.
      return text + "L $" + PadLeft(HexLong(v), 8) + "  dec " + DecText(static_cast<int32_t>(v));
    case 2:
      return text + BytesBody(page, offset);
    case 3:
      return text + "L %" + PadLeft(BinText(v), 32);
    default:
      // The low word comes first, as it does in memory: the long 12345678 gives the words 5678
      // 1234.
      return text + "L " + PadLeft(HexLong(v), 8) + "  W " + PadLeft(HexText(static_cast<int32_t>(v & 0xFFFF)), 4) +
             " " + PadLeft(HexText(static_cast<int32_t>(v >> 16)), 4);
  }
}

std::string LongDataLine(const std::array<uint8_t, kHubPageBytes>& page, int line) {
  return "    long  $" + HexLong(LongAt(page, 8 * line)) + ",$" + HexLong(LongAt(page, 8 * line + 4));
}

}  // namespace owlet
