/*
 * Keeps a text area in step with the terminal model while editing only what differs. ShowAll lays
 * out the whole text and records which stretch of the running text is shown. ModelChanged compares
 * the model with that stretch, then trims the front and appends at the back, or falls back to
 * ShowAll.
 */
#include "ui/qt/viewers/terminal_widget.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

TerminalWidget::TerminalWidget(Terminal& model, EventSink raise, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      model_(model),
      raise_(std::move(raise)),
      text_(new QPlainTextEdit(this)),
      clear_(new QPushButton(QString::fromLatin1(kTerminalClearText), this)) {
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(clear_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  connect(clear_, &QPushButton::clicked, this, [this] {
    if (raise_) raise_(Event::ControlEvent(WindowId::Terminal, ControlId::TerminalClear));
  });
  ShowAll();
}

void TerminalWidget::ShowAll() {
  text_->setPlainText(QStringOfCp1252(model_.Text));
  shownStart_ = model_.Start;
  shownEnd_ = model_.Start + model_.Text.size();
  shownClears_ = model_.Clears;
}

void TerminalWidget::ModelChanged() {
  // Read before the edits, which change the bar's range.
  QScrollBar* bar = text_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  const int kept = bar->value();
  const uint64_t end = model_.Start + model_.Text.size();
  // Trimming and appending need a stretch that overlaps or adjoins the one shown; this also keeps
  // the subtractions below from wrapping.
  if (model_.Clears != shownClears_ || model_.Start < shownStart_ || model_.Start > shownEnd_ || end < shownEnd_) {
    ShowAll();
  } else {
    if (model_.Start > shownStart_) {
      // One character of the area for each byte of the single-byte text.
      QTextCursor front(text_->document());
      // With 100 to 500 shown and the model now holding 150 to 520, the first 50 characters go
      // here and the 20 bytes from offset 350 are added below.
      front.setPosition(static_cast<int>(model_.Start - shownStart_), QTextCursor::KeepAnchor);
      front.removeSelectedText();
      shownStart_ = model_.Start;
    }
    if (end > shownEnd_) {
      QTextCursor back(text_->document());
      back.movePosition(QTextCursor::End);
      back.insertText(QStringOfCp1252(model_.Text.substr(shownEnd_ - model_.Start)));
      shownEnd_ = end;
    }
  }
  bar->setValue(atEnd ? bar->maximum() : kept);
}

}  // namespace owlet
