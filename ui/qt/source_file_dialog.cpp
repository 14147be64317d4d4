#include "ui/qt/source_file_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace owlet {

SourceFileDialog::SourceFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter)
    : QFileDialog(parent, title, folder, filter) {
  setOption(QFileDialog::DontUseNativeDialog);
  // A typed name of a file that does not exist is taken as it is.
  setFileMode(QFileDialog::AnyFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
    open_ = buttons->button(QDialogButtonBox::Open);
  if (open_) open_->installEventFilter(this);
  if (name_) {
    // The name completion may keep the Return for itself; the field still
    // reports it.
    connect(name_, &QLineEdit::returnPressed, this, [this] {
      if (isVisible() && !TypedFile().isEmpty()) accept();
    });
    connect(name_, &QLineEdit::textChanged, this, [this] {
      if (open_ && !TypedFile().isEmpty()) open_->setEnabled(true);
    });
  }
}

QString SourceFileDialog::TypedFile() const {
  if (!name_) return {};
  const QString typed = name_->text();
  if (typed.isEmpty() || typed.contains(u'"')) return {};
  const QFileInfo file(QDir::isAbsolutePath(typed) ? typed : directory().filePath(typed));
  return file.isFile() ? file.absoluteFilePath() : QString();
}

void SourceFileDialog::accept() {
  const QString typed = TypedFile();
  if (!typed.isEmpty()) {
    chosen_ = typed;
    QDialog::accept();
    return;
  }
  QFileDialog::accept();
  if (result() == QDialog::Accepted && !selectedFiles().isEmpty()) chosen_ = selectedFiles().first();
}

bool SourceFileDialog::eventFilter(QObject* watched, QEvent* event) {
  // The dialog greys Open by its list's selection; a typed file keeps it on.
  if (watched == open_ && event->type() == QEvent::EnabledChange && !open_->isEnabled() &&
      !TypedFile().isEmpty()) {
    QTimer::singleShot(0, open_, [this] {
      if (!TypedFile().isEmpty()) open_->setEnabled(true);
    });
  }
  return QFileDialog::eventFilter(watched, event);
}

}  // namespace owlet
