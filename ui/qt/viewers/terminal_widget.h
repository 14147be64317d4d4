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

  // Shows the model's text again: the lines that went off the model's
  // front go, the new ones are added, and the rest stays as it is shown
  // (a program that prints without pause would otherwise have the whole
  // text laid out again at every poll).
  void ModelChanged();

  QPlainTextEdit* TextArea() const { return text_; }
  QPushButton* ClearButton() const { return clear_; }

private:
  Terminal& model_;
  EventSink raise_;
  void ShowAll();

  QPlainTextEdit* text_;
  QPushButton* clear_;
  // What the area shows: the model's text from shownStart_ to shownEnd_ of
  // all its text since its Clear number shownClears_.
  uint64_t shownStart_ = 0;
  uint64_t shownEnd_ = 0;
  uint64_t shownClears_ = 0;
};

}  // namespace owlet
