#include "ui/qt/viewers/drawing_painter.h"

#include <QFontMetrics>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

namespace {

void PaintLine(QPainter& painter, const DrawOp& op) {
  painter.setPen(QPen(QColorOfPacked(op.Colour), 0));
  // A cosmetic pen without antialiasing draws both end points.
  painter.drawLine(op.X, op.Y, op.X2, op.Y2);
}

// Row by row, so the disc is the same pixels on every platform: those whose
// centres lie within r + 1/2 of the disc's, 2r + 1 across from x - r to x + r.
// A filled ellipse path is not exact: Qt flattens it into chords that cut
// off pixels near the rim.
void PaintDisc(QPainter& painter, const DrawOp& op) {
  const QColor colour = QColorOfPacked(op.Colour);
  const int r = op.Radius;
  for (int dy = -r; dy <= r; ++dy) {
    int half = r;
    while (half * half + dy * dy > r * r + r) --half;
    painter.fillRect(QRect(op.X - half, op.Y + dy, 2 * half + 1, 1), colour);
  }
}

void PaintText(QPainter& painter, const DrawOp& op) {
  const QString text = QStringOfCp1252(op.Text);
  const QFont font = painter.font();
  if (op.FitWidth > 0) painter.setFont(FontFitting(font, text, op.FitWidth));
  const QFontMetrics metrics(painter.font());
  if (op.Background)
    painter.fillRect(QRect(op.X, op.Y, metrics.horizontalAdvance(text), metrics.height()),
                     QColorOfPacked(*op.Background));
  painter.setPen(QColorOfPacked(op.Colour));
  painter.drawText(QPoint(op.X, op.Y + metrics.ascent()), text);
  painter.setFont(font);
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
