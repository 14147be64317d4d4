/*
 * Lays two sunken labels on a status bar by hand. Each resize sets their places again from fixed
 * widths, and both size hints ask for enough height to hold the labels with the room above and
 * below them.
 */
#include "ui/qt/status_fields.h"

#include <QLabel>
#include <algorithm>

namespace owlet {

namespace {

constexpr int kFieldWidths[2] = {125, 500};
// The room above and below the fields, as QStatusBar leaves it.
constexpr int kAbove = 3;
constexpr int kBelow = 2;

}  // namespace

StatusFields::StatusFields(QWidget* parent) : QStatusBar(parent) {
  for (int field = 0; field < 2; ++field) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The bar owns the label as its parent, but it isn't passed to addWidget, so the bar's layout
    // doesn't move it.
    fields_[static_cast<size_t>(field)] = label;
  }
}

int StatusFields::FieldHeight() const {
  int height = fontMetrics().height();
  for (const QLabel* label : fields_) height = std::max(height, label->sizeHint().height());
  return height;
}

QSize StatusFields::sizeHint() const {
  const QSize grip = QStatusBar::sizeHint();
  return {std::max(grip.width(), kFieldWidths[0] + kFieldWidths[1]),
          std::max(grip.height(), kAbove + FieldHeight() + kBelow)};
}

QSize StatusFields::minimumSizeHint() const {
  const QSize grip = QStatusBar::minimumSizeHint();
  // Only the height is raised here: the window may get narrower than the 125 + 500 = 625 pixels of
  // the preferred width, and field 1 is then cut off.
  return {grip.width(), std::max(grip.height(), kAbove + FieldHeight() + kBelow)};
}

void StatusFields::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  int x = 0;
  for (int field = 0; field < 2; ++field) {
    fields_[static_cast<size_t>(field)]->setGeometry(x, kAbove, kFieldWidths[field], FieldHeight());
    x += kFieldWidths[field];
  }
}

}  // namespace owlet
