#pragma once
// Pictures of the program's windows for the manual, rendered from the live
// widgets at twice their size so that they stay sharp on paper.

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace owlet::pictures {

// Pixels of a picture to one pixel of the screen: sharp on paper.
inline constexpr qreal kSharp = 2;
// For a window that paints with one-pixel lines, which would come out as
// stripes at a finer scale.
inline constexpr qreal kScreenPixels = 1;

// A top-level window as it looks on a desktop: its client area (menu bar and
// status bar included) under a plain title bar with its title.
QImage WindowPicture(QWidget* window, qreal scale = kSharp);

// A part of a window, as it is on the screen; crop (in the widget's own
// coordinates) keeps only that rectangle when it is not empty.
QImage WidgetPicture(QWidget* widget, const QRect& crop = {});

// Writes the picture as PNG; false, with the reason on stderr, on failure.
bool SavePicture(const QImage& picture, const QString& path);

}  // namespace owlet::pictures
