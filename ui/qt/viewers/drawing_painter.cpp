#include "ui/qt/viewers/drawing_painter.h"

#include <QFontMetrics>
#include <QPainterPath>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

namespace {

void PaintLine(QPainter& painter, const DrawOp& op) {
  painter.setPen(QPen(QColorOfPacked(op.Colour), 0));
  painter.drawLine(op.X, op.Y, op.X2, op.Y2);
  // Both end points belong to the line, whatever Qt does with the last one.
  painter.drawPoint(op.X2, op.Y2);
}

// Without antialiasing a pixel is painted when its centre lies inside the
// ellipse, so a box of 2r + 1 pixels from x - r gives exactly x - r to x + r.
void PaintDisc(QPainter& painter, const DrawOp& op) {
  QPainterPath path;
  const int across = 2 * op.Radius + 1;
  path.addEllipse(QRectF(op.X - op.Radius, op.Y - op.Radius, across, across));
  painter.fillPath(path, QColorOfPacked(op.Colour));
}

void PaintText(QPainter& painter, const DrawOp& op) {
  const QString text = QStringOfCp1252(op.Text);
  const QFontMetrics metrics(painter.font());
  if (op.Background)
    painter.fillRect(QRect(op.X, op.Y, metrics.horizontalAdvance(text), metrics.height()),
                     QColorOfPacked(*op.Background));
  painter.setPen(QColorOfPacked(op.Colour));
  painter.drawText(QPoint(op.X, op.Y + metrics.ascent()), text);
}

}  // namespace

void PaintDrawing(QPainter& painter, const std::vector<DrawOp>& ops) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const DrawOp& op : ops) {
    switch (op.kind) {
      case DrawOp::Kind::FillRect:
        painter.fillRect(QRect(op.X, op.Y, op.Width, op.Height), QColorOfPacked(op.Colour));
        break;
      case DrawOp::Kind::Line:
        PaintLine(painter, op);
        break;
      case DrawOp::Kind::Disc:
        PaintDisc(painter, op);
        break;
      case DrawOp::Kind::Text:
        PaintText(painter, op);
        break;
    }
  }
  painter.restore();
}

QImage RenderDrawing(const std::vector<DrawOp>& ops, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDrawing(painter, ops);
  return image;
}

}  // namespace owlet
