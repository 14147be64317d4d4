#include "ui/qt/viewers/cog_viewer_widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "ui/qt/viewers/cog_table_model.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

namespace {

constexpr int kRowPadding = 2;

// The value field, which tells where its text begins: its cursor's place
// with nothing typed.
class BitField : public QLineEdit {
public:
  explicit BitField(QWidget* parent) : QLineEdit(parent) {}
  int TextLeft() {
    const QString kept = text();
    const int cursor = cursorPosition();
    setText(QString());
    const int left = cursorRect().center().x();
    setText(kept);
    setCursorPosition(cursor);
    return left;
  }
};

// The selected row stays marked while the focus is elsewhere (on the value
// field, typically), as it is the row Update writes.
void KeepSelectionVisible(QTableView* view) {
  QPalette palette = view->palette();
  // The view draws with the Inactive colours when its window isn't the active one, so they are
  // made equal to the Active ones.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  view->setPalette(palette);
}

QTableView* CreateCogList(QWidget* parent, CogTableModel* rows) {
  auto* view = new QTableView(parent);
  view->setModel(rows);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = view->horizontalHeader();
  header->setStretchLastSection(false);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (size_t c = 0; c < kCogColumns.size(); ++c) header->resizeSection(static_cast<int>(c), kCogColumns[c].Width);
  KeepSelectionVisible(view);
  return view;
}

}  // namespace

CogViewerWidget::CogViewerWidget(CogViewer& model, EventSink raise, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      model_(model),
      raise_(std::move(raise)),
      rows_(new CogTableModel(model, this)),
      list_(CreateCogList(this, rows_)),
      ruler_(new QLabel(QString::fromLatin1(kCogBitRuler), this)),
      value_(new BitField(this)),
      update_(new QPushButton(QString::fromLatin1(kCogUpdateText), this)) {
  ruler_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  value_->installEventFilter(this);

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ReportList(); });
  connect(list_, &QAbstractItemView::clicked, this, [this] { ReportList(); });
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] { ReportList(); });
  connect(value_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.ValueField = Cp1252OfQString(text); });
  connect(update_, &QPushButton::clicked, this, [this] {
    model_.ValueField = Cp1252OfQString(value_->text());
    Raise(ControlId::CogUpdate);
  });
  ModelChanged();
}

void CogViewerWidget::ModelChanged() {
  showing_ = true;
  list_->setGeometry(QRectOf(model_.List));
  ruler_->setGeometry(QRectOf(model_.BitRuler));
  value_->setGeometry(QRectOf(model_.ValueBox));
  update_->setGeometry(QRectOf(model_.UpdateButton));
  FitBits();
  ShowListFont();
  rows_->Refresh();
  ShowSelection();
  const QString text = QStringOfCp1252(model_.ValueField);
  // Setting an equal text would move the cursor of someone typing.
  if (value_->text() != text) value_->setText(text);
  showing_ = false;
}

bool CogViewerWidget::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base class, so the field takes the focus as usual.
  if (watched == value_ && event->type() == QEvent::FocusIn) Raise(ControlId::CogValueField, ControlSub::GotFocus);
  return QWidget::eventFilter(watched, event);
}

void CogViewerWidget::ReportList() {
  if (showing_) return;
  const QModelIndexList selected = list_->selectionModel()->selectedRows();
  // No selection is stored as -1, which ShowSelection turns back into a cleared list.
  model_.SelectedRow = selected.isEmpty() ? -1 : selected.first().row();
  Raise(ControlId::CogList);
}

void CogViewerWidget::FitBits() {
  if (value_->size() == fittedFor_) return;
  fittedFor_ = value_->size();
  // Where the field's text begins inside it, past its frame and margins; the
  // margins are the same on the right.
  const int textLeft = static_cast<BitField*>(value_)->TextLeft();
  // The field's 32 binary digits stand under the ruler's 32 bit numbers: one
  // font for both, in which all 32 fit inside the field, its cursor too.
  const int room = value_->width() - 2 * textLeft - 1;
  const QFont digits = FontFitting(font(), ruler_->text(), std::min(room, ruler_->width()));
  if (ruler_->font() != digits) ruler_->setFont(digits);
  if (value_->font() != digits) value_->setFont(digits);
  // And the ruler's text begins where the field's does.
  ruler_->setIndent(std::max(0, value_->x() + textLeft - ruler_->x()));
}

void CogViewerWidget::ShowSelection() {
  const int row = model_.SelectedRow;
  if (row < 0 || row >= rows_->rowCount()) {
    list_->clearSelection();
    return;
  }
  // selectRow also moves the current cell, so a row that is already selected is left alone.
  if (!list_->selectionModel()->isRowSelected(row, QModelIndex())) list_->selectRow(row);
}

void CogViewerWidget::ShowListFont() {
  const QFont font = ListQFont(model_.ListFont);
  if (list_->font() == font) return;
  list_->setFont(font);
  // Row heights are fixed, so they have to follow the font: a font 14 pixels high gives rows of
  // 16.
  list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + kRowPadding);
  // The Value column is sized for the "Parallax" font; a wider substitute
  // still shows the whole hexadecimal and decimal text.
  constexpr int kValue = 1;
  // The sample text pairs eight hexadecimal digits with the longest signed 32-bit decimal, 11
  // characters with its sign.
  list_->horizontalHeader()->resizeSection(
      kValue, ColumnWidthFor(font, QStringLiteral("$FFFFFFFF    -2147483648"), kCogColumns[kValue].Width));
}

void CogViewerWidget::Raise(ControlId control, ControlSub sub) {
  // With an empty sink the event is dropped, though what the caller wrote into the model stays.
  if (raise_) raise_(Event::ControlEvent(WindowId::CogViewer, control, sub));
}

}  // namespace owlet
