#pragma once
// The open-file dialog of Open SourceFile: Qt's own dialog, the same on
// every desktop, which always opens a file whose path is typed into its name
// field. Qt's dialog takes the rows selected in its list before the typed
// text, and a row that its name completion selected on the way (a folder
// whose name the typed path passed through) can stay selected, so that the
// Open button goes grey or Return enters that folder instead.

#include <QFileDialog>

class QLineEdit;
class QPushButton;

namespace owlet {

class SourceFileDialog : public QFileDialog {
public:
  SourceFileDialog(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

  // The chosen file's full path, once the dialog was accepted.
  QString Chosen() const { return chosen_; }

  void accept() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The full path of the existing file the name field names, or empty.
  QString TypedFile() const;

  QLineEdit* name_ = nullptr;
  QPushButton* open_ = nullptr;
  QString chosen_;
};

}  // namespace owlet
