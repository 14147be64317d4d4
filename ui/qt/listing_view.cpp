#include "ui/qt/listing_view.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <QHeaderView>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "ui/qt/listing_table_model.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

namespace {

constexpr int kColumn0Width = 115;
constexpr int kColumn1Width = 640;
constexpr int kCellPadding = 16;  // the check box's spacing and the cell's margins

// Grid lines in the button-face colour rather than the style's own.
class ListingStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Table_GridLineColor && widget) {
      return static_cast<int>(widget->palette().color(QPalette::Button).rgba());
    }
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The selection is drawn only while the list has the focus.
class ListingDelegate : public QStyledItemDelegate {
public:
  explicit ListingDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!view_->hasFocus()) option->state &= ~QStyle::State_Selected;
  }

private:
  QAbstractItemView* view_;
};

// The Source column is wider than the list: scrolling to one of its cells
// would take the list sideways until the breakpoint column is gone, at every
// click on a source line. Only column 0 moves the list sideways; for the
// other columns only the rows scroll.
class ListingTable : public QTableView {
public:
  using QTableView::QTableView;

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() != 0) horizontalScrollBar()->setValue(sideways);
  }
};

}  // namespace

// Column 0 is 115 pixels, the width made for the "Parallax" font. Where that
// font is missing, its substitute may be wider: the column then grows so the
// address and the whole code stay readable beside the check box.
int FirstColumnWidth(const QTableView* view, const QFont& font) {
  const int box = view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
  const int text = QFontMetrics(font).horizontalAdvance(QStringLiteral("000 00000000"));
  return std::max(kColumn0Width, box + text + kCellPadding);
}

void ApplyListingFont(QTableView* view, const Font& font) {
  const QFont f = ListQFont(font);
  view->setFont(f);
  view->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
  view->horizontalHeader()->resizeSection(0, FirstColumnWidth(view, f));
}

QTableView* CreateListingView(QWidget* parent, ListingTableModel* model) {
  auto* view = new ListingTable(parent);
  auto* style = new ListingStyle;
  style->setParent(view);
  view->setStyle(style);
  view->setItemDelegate(new ListingDelegate(view));
  view->setModel(model);
  view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->setSortingEnabled(false);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = view->horizontalHeader();
  header->setStretchLastSection(false);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->resizeSection(0, kColumn0Width);
  header->resizeSection(1, kColumn1Width);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return view;
}

}  // namespace owlet
