#include "ui/qt/viewers/hub_viewer_widget.h"

#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QStringListModel>
#include <utility>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

namespace {

QPushButton* Button(const char* text, QWidget* parent) { return new QPushButton(QString::fromLatin1(text), parent); }

// A row as the list shows it. The bytes 14 to 31 of $B 'B are control
// characters, which a font draws as empty boxes or not at all: each shows as
// a white bullet, a character no byte of the code page stands for, in one
// character's width.
QString ShownRow(const std::string& row) {
  QString shown = QStringOfCp1252(row);
  constexpr char16_t kControlCharacter = 0x25E6;
  for (QChar& c : shown) {
    if (c.unicode() < 0x20) c = QChar(kControlCharacter);
  }
  return shown;
}

}  // namespace

HubViewerWidget::HubViewerWidget(HubViewer& model, EventSink raise, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      model_(model),
      raise_(std::move(raise)),
      rows_(new QStringListModel(this)),
      list_(new QListView(this)),
      format_(new QComboBox(this)),
      fromAddr_(new QLabel(QString::fromLatin1(kHubFromAddrText), this)),
      address_(new QLineEdit(this)),
      previous_(Button(kHubPreviousText, this)),
      next_(Button(kHubNextText, this)),
      update_(Button(kHubUpdateText, this)) {
  list_->setModel(rows_);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformItemSizes(true);
  format_->setEditable(false);
  fromAddr_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fromAddr_->setFont(FontFitting(fromAddr_->font(), fromAddr_->text(), model_.FromAddrLabel.Width));
  address_->installEventFilter(this);

  // The list's selection has no event of its own; the model only keeps it.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (showing_) return;
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    model_.SelectedRow = selected.isEmpty() ? -1 : selected.first().row();
  });
  connect(format_, &QComboBox::activated, this, [this](int index) {
    model_.Format = index;
    Raise(ControlId::HubFormat);
  });
  // Every edit is an event of the field: typing "save" saves at once.
  connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.AddressField = Cp1252OfQString(text);
    Raise(ControlId::HubAddress);
  });
  connect(previous_, &QPushButton::clicked, this, [this] { Raise(ControlId::HubPrevious); });
  connect(next_, &QPushButton::clicked, this, [this] { Raise(ControlId::HubNext); });
  connect(update_, &QPushButton::clicked, this, [this] { Raise(ControlId::HubUpdate); });
  ModelChanged();
}

void HubViewerWidget::ModelChanged() {
  showing_ = true;
  PlaceControls();
  const QFont font = ListQFont(model_.ListFont);
  if (list_->font() != font) list_->setFont(font);
  ShowRows();
  ShowFormats();
  ShowSelection();
  const QString text = QStringOfCp1252(model_.AddressField);
  // Setting an equal text would move the cursor of someone typing.
  if (address_->text() != text) address_->setText(text);
  showing_ = false;
}

bool HubViewerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == address_ && event->type() == QEvent::FocusIn) Raise(ControlId::HubAddress, ControlSub::GotFocus);
  return QWidget::eventFilter(watched, event);
}

// A drop-down list's rectangle includes its list opened below it; Qt opens
// the list as a popup of its own, so the box keeps its one-line height.
void HubViewerWidget::PlaceControls() {
  list_->setGeometry(QRectOf(model_.List));
  const ControlRect& box = model_.FormatBox;
  format_->setGeometry(box.X, box.Y, box.Width, format_->sizeHint().height());
  fromAddr_->setGeometry(QRectOf(model_.FromAddrLabel));
  address_->setGeometry(QRectOf(model_.AddressBox));
  previous_->setGeometry(QRectOf(model_.PreviousButton));
  next_->setGeometry(QRectOf(model_.NextButton));
  update_->setGeometry(QRectOf(model_.UpdateButton));
}

// A fill rebuilds the list, which starts afresh at its top, also when its
// rows came out the same. A layout or the saved "done" leaves the rows as
// they are, and the list where it was.
void HubViewerWidget::ShowRows() {
  if (shownFill_ == model_.FillNumber) return;
  shownFill_ = model_.FillNumber;
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(model_.Rows.size()));
  for (const std::string& row : model_.Rows) lines.append(ShownRow(row));
  rows_->setStringList(lines);
  list_->scrollToTop();
}

void HubViewerWidget::ShowFormats() {
  if (shownFormats_ != model_.FormatItems) {
    shownFormats_ = model_.FormatItems;
    format_->clear();
    for (const std::string& item : shownFormats_) format_->addItem(QStringOfCp1252(item));
  }
  if (format_->currentIndex() != model_.Format) format_->setCurrentIndex(model_.Format);
}

void HubViewerWidget::ShowSelection() {
  const int row = model_.SelectedRow;
  if (row < 0 || row >= rows_->rowCount()) {
    list_->clearSelection();
    return;
  }
  list_->setCurrentIndex(rows_->index(row));
}

void HubViewerWidget::Raise(ControlId control, ControlSub sub) {
  if (raise_) raise_(Event::ControlEvent(WindowId::HubViewer, control, sub));
}

}  // namespace owlet
