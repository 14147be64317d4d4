#pragma once
// The pin window: the pin image control at the top-left corner, and the
// About panel painted onto the client area beneath it. A pin image drawn
// while the panel shows covers the panel, as the control stands over it.
// The window has no control events of its own.

#include <QWidget>

#include "core/ui_host.h"
#include "viewers/pin_window.h"

class QLabel;

namespace owlet {

class PinWindowWidget : public QWidget {
public:
  explicit PinWindowWidget(PinWindow& model, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Shows the pin image again (none: the control has no picture).
  void ShowPinImage();
  // Paints the About panel again.
  void ShowAboutPanel();
  // ModelId::PinImage or ModelId::AboutPanel; other models are not shown here.
  void ModelChanged(ModelId model);

  QLabel* ImageControl() const { return image_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  PinWindow& model_;
  QLabel* image_;
};

}  // namespace owlet
