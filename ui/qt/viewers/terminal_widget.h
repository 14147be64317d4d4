#pragma once
// The Terminal window: the program's text in a read-only, fixed-pitch text
// area that follows the window's size, and a "Clear" button under it that
// raises the button's event. New text keeps the view at the end unless the
// user has scrolled back.

#include <QWidget>

#include "ui/qt/viewers/event_sink.h"
#include "viewers/terminal.h"

class QPlainTextEdit;
class QPushButton;

namespace owlet {

class TerminalWidget : public QWidget {
public:
  TerminalWidget(Terminal& model, EventSink raise, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Shows the model's text again.
  void ModelChanged();

  QPlainTextEdit* TextArea() const { return text_; }
  QPushButton* ClearButton() const { return clear_; }

private:
  Terminal& model_;
  EventSink raise_;
  QPlainTextEdit* text_;
  QPushButton* clear_;
};

}  // namespace owlet
