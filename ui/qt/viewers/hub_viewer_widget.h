#pragma once
// The Main RAM viewer window: the hub list, the format box, the "from Addr"
// label, the address field and the "<", ">" and Update buttons, placed where
// the model says. It shows the model and reports the user's actions: it
// writes the chosen format and the field's text into the model, then raises
// the control's event.

#include <QWidget>
#include <string>
#include <vector>

#include "ui/qt/viewers/event_sink.h"
#include "viewers/hub_viewer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

namespace owlet {

class HubViewerWidget : public QWidget {
public:
  HubViewerWidget(HubViewer& model, EventSink raise, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = {});

  // Shows the model again: rows, selection, format items and choice, the
  // address field, control places and the list font.
  void ModelChanged();

  QListView* List() const { return list_; }
  QComboBox* FormatBox() const { return format_; }
  QLabel* FromAddrLabel() const { return fromAddr_; }
  QLineEdit* AddressField() const { return address_; }
  QPushButton* PreviousButton() const { return previous_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* UpdateButton() const { return update_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowRows();
  void ShowFormats();
  void ShowSelection();
  void PlaceControls();
  void Raise(ControlId control, ControlSub sub = ControlSub::Other);

  HubViewer& model_;
  EventSink raise_;
  QStringListModel* rows_;
  QListView* list_;
  QComboBox* format_;
  QLabel* fromAddr_;
  QLineEdit* address_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* update_;
  int shownFill_ = -1;  // the model's FillNumber of the rows shown
  std::vector<std::string> shownFormats_;
  bool showing_ = false;  // the widgets are being set from the model: nothing to report
};

}  // namespace owlet
