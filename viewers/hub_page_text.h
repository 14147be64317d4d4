#pragma once
// The texts made of a hub page: the rows of the Main RAM viewer in its four
// formats and the lines of "longdata.txt".

#include <array>
#include <cstdint>
#include <string>

#include "core/debug_state.h"

namespace owlet {

inline constexpr int kHubRows = kHubPageBytes / 4;
inline constexpr int kLongDataLines = kHubPageBytes / 8;
inline constexpr std::array<const char*, 4> kHubFormatItems{"$L $W", "$L dec", "$B 'B", "%L"};

// Row j (0 to 127) of the page that starts at hub address pageAddress, in format 0 to 3
// (the items of the format box, in order; any other number shows as 0).
std::string HubRowText(const std::array<uint8_t, kHubPageBytes>& page, int32_t pageAddress, int row,
                       int format);

// Line n (0 to 63) of "longdata.txt", without its line end.
std::string LongDataLine(const std::array<uint8_t, kHubPageBytes>& page, int line);

}  // namespace owlet
