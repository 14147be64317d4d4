/*
 * Paints a live widget into a QImage whose device pixel ratio carries the scale, so the drawing
 * code works in screen pixels whatever the scale. SavePicture later reads that ratio back to work
 * out the print resolution.
 */
#include "docs/pictures/window_picture.h"

#include <QFont>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace owlet::pictures {

namespace {

constexpr qreal kScreenDpi = 96;
constexpr qreal kInchesPerMetre = 39.37;
constexpr int kTitleHeight = 24;
const QColor kTitleBar(64, 72, 84);
const QColor kFrame(40, 44, 52);

// At scale 2 a size of 300 x 200 gives 600 x 400 stored pixels, while a painter on the image still
// counts 300 x 200.
QImage Blank(const QSize& size, qreal scale) {
  QImage image(size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  return image;
}

}  // namespace

QImage WindowPicture(QWidget* window, qreal scale) {
  const QSize client = window->size();
  // Leaves one pixel for the frame at the left, right and bottom, and the title bar on top: a 300
  // x 200 client area needs 302 x 225.
  QImage image = Blank(QSize(client.width() + 2, client.height() + kTitleHeight + 1), scale);
  QPainter painter(&image);
  // image.width() counts stored pixels, so at scale 2 the bar runs past the right edge and is
  // clipped there.
  painter.fillRect(QRect(0, 0, image.width(), kTitleHeight), kTitleBar);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(10, 0, client.width() - 20, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   window->windowTitle());
  window->render(&painter, QPoint(1, kTitleHeight));
  painter.setPen(kFrame);
  painter.setBrush(Qt::NoBrush);
  // The half-pixel offset centres the one-pixel pen on the outermost pixels, so the line fills
  // them instead of straddling two.
  painter.drawRect(QRectF(0.5, 0.5, client.width() + 1, client.height() + kTitleHeight));
  return image;
}

QImage WidgetPicture(QWidget* widget, const QRect& crop) {
  // A crop reaching outside the widget is cut to it. The region's top left corner lands at the
  // image's origin.
  const QRect area = crop.isEmpty() ? widget->rect() : crop & widget->rect();
  QImage image = Blank(area.size(), kSharp);
  QPainter painter(&image);
  widget->render(&painter, QPoint(), QRegion(area));
  return image;
}

bool SavePicture(const QImage& picture, const QString& path) {
  // Stored only now: painting takes point sizes by the image's resolution.
  // The resolution it stores puts it on paper at the size the window has on
  // a 96-dpi screen.
  const int dotsPerMetre = qRound(picture.devicePixelRatio() * kScreenDpi * kInchesPerMetre);
  // A copy, so the caller's picture keeps its resolution. Ratio 2 gives 2 * 96 * 39.37, rounded to
  // 7559 dots per metre; ratio 1 gives 3780.
  QImage stored = picture;
  stored.setDotsPerMeterX(dotsPerMetre);
  stored.setDotsPerMeterY(dotsPerMetre);
  if (stored.save(path, "PNG")) return true;
  std::fprintf(stderr, "make_pictures: cannot write %s\n", path.toLocal8Bit().constData());
  return false;
}

}  // namespace owlet::pictures
