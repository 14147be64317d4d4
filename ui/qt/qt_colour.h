#pragma once
// The program's packed colours are 0xBBGGRR.

#include <QColor>
#include <cstdint>

namespace owlet {

inline QColor ToQColor(uint32_t bbggrr) {
  return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
                static_cast<int>((bbggrr >> 16) & 0xFF));
}

}  // namespace owlet
