#pragma once
// The viewer models' values in Qt's terms: packed 0xBBGGRR colours,
// single-byte Windows-1252 texts, the list font and control rectangles.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>

#include "core/debug_state.h"
#include "viewers/control_rect.h"

namespace owlet {

QColor QColorOfPacked(uint32_t bbggrr);
QString QStringOfCp1252(const std::string& text);
std::string Cp1252OfQString(const QString& text);
QRect QRectOf(const ControlRect& rect);

// "Parallax" is rarely installed; the fixed-pitch hint makes its substitute
// a monospaced font, so the columns of digits stay aligned.
QFont ListQFont(const Font& font);

// font, made smaller where needed so that text fits in width pixels. The
// controls are sized for the fonts of the desktop the debugger was first
// made for; a larger default font would cut their texts short.
QFont FontFitting(QFont font, const QString& text, int width);

// The width a list column needs for text in font, or at least minimum.
int ColumnWidthFor(const QFont& font, const QString& text, int minimum);

}  // namespace owlet
