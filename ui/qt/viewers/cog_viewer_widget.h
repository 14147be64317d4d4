#pragma once
// The COG RAM viewer window: the cog list, the bit ruler, the value field and
// the Update button, placed where the model says. It shows the model and
// reports the user's actions: it writes the selection and the field's text
// into the model, then raises the control's event.

#include <QWidget>

#include "ui/qt/viewers/event_sink.h"
#include "viewers/cog_viewer.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace owlet {

class CogTableModel;

class CogViewerWidget : public QWidget {
public:
  CogViewerWidget(CogViewer& model, EventSink raise, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = {});

  // Shows the model again: rows, colours, selection, value field, control
  // places and the list font.
  void ModelChanged();

  QTableView* List() const { return list_; }
  QLabel* BitRuler() const { return ruler_; }
  QLineEdit* ValueField() const { return value_; }
  QPushButton* UpdateButton() const { return update_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ReportList();
  void ShowSelection();
  void ShowListFont();
  void FitBits();
  void Raise(ControlId control, ControlSub sub = ControlSub::Other);

  CogViewer& model_;
  EventSink raise_;
  CogTableModel* rows_;
  QTableView* list_;
  QLabel* ruler_;
  QLineEdit* value_;
  QPushButton* update_;
  QSize fittedFor_;  // the value field's size the bit font was fitted to
  bool showing_ = false;  // the widgets are being set from the model: nothing to report
};

}  // namespace owlet
