/*
 * Converts the viewer models' values to Qt types, and measures text to choose font sizes and
 * column widths.
 */
#include "ui/qt/viewers/viewer_qt.h"

#include <QFontMetrics>
#include <algorithm>

#include "text/codepage.h"

namespace owlet {

// The low byte is red, so 0x0000FF gives QColor(255, 0, 0); bits above the lowest 24 are dropped.
QColor QColorOfPacked(uint32_t bbggrr) {
  return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
                static_cast<int>((bbggrr >> 16) & 0xFF));
}

QString QStringOfCp1252(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string Cp1252OfQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QRect QRectOf(const ControlRect& rect) { return QRect(rect.X, rect.Y, rect.Width, rect.Height); }

QFont ListQFont(const Font& font) {
  QFont f(QStringOfCp1252(font.face), font.size);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  return f;
}

QFont FontFitting(QFont font, const QString& text, int width) {
  constexpr qreal kSmallest = 5.0;
  qreal size = font.pointSizeF();
  // Stops at 5 points even if the text is still too wide. A font sized in pixels reports -1 here
  // and comes back unchanged.
  while (size > kSmallest && QFontMetrics(font).horizontalAdvance(text) > width) {
    size -= 0.5;
    font.setPointSizeF(size);
  }
  return font;
}

int ColumnWidthFor(const QFont& font, const QString& text, int minimum) {
  constexpr int kCellMargins = 12;
  return std::max(minimum, QFontMetrics(font).horizontalAdvance(text) + kCellMargins);
}

}  // namespace owlet
