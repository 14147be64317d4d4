#pragma once
// The main window's status bar: two fixed-width fields, field 0 from the
// left edge and field 1 right after it. QStatusBar's own layout would start
// the first field 2 pixels in and keep 6 pixels between the two, so the
// fields are placed here instead and the layout keeps only the size grip.

#include <QStatusBar>
#include <array>

class QLabel;

namespace owlet {

class StatusFields : public QStatusBar {
public:
  explicit StatusFields(QWidget* parent = nullptr);

  QLabel* Field(int field) const { return fields_[field == 0 ? 0 : 1]; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  int FieldHeight() const;

  std::array<QLabel*, 2> fields_{};
};

}  // namespace owlet
