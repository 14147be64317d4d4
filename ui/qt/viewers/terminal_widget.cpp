#include "ui/qt/viewers/terminal_widget.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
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
  ModelChanged();
}

void TerminalWidget::ModelChanged() {
  const QString shown = QStringOfCp1252(model_.Text);
  if (text_->toPlainText() == shown) return;
  QScrollBar* bar = text_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  const int kept = bar->value();
  text_->setPlainText(shown);
  bar->setValue(atEnd ? bar->maximum() : kept);
}

}  // namespace owlet
