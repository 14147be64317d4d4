#include "ui/qt/viewers/pin_window_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "ui/qt/viewers/drawing_painter.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

PinWindowWidget::PinWindowWidget(PinWindow& model, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), model_(model), image_(new QLabel(this)) {
  // A picture control shows its picture from its top-left corner and is
  // transparent where it has none, so the About panel shows through it.
  image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ShowPinImage();
}

void PinWindowWidget::ShowPinImage() {
  image_->setGeometry(QRectOf(model_.ImageControl));
  if (model_.PinImage.empty()) {
    image_->clear();
    return;
  }
  image_->setPixmap(QPixmap::fromImage(RenderDrawing(model_.PinImage, kPinImageWidth, kPinImageHeight)));
}

void PinWindowWidget::ShowAboutPanel() { update(); }

void PinWindowWidget::ModelChanged(ModelId model) {
  if (model == ModelId::PinImage) ShowPinImage();
  if (model == ModelId::AboutPanel) ShowAboutPanel();
}

void PinWindowWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDrawing(painter, model_.AboutPanel);
}

}  // namespace owlet
