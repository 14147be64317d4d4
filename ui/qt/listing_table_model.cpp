/*
 * Serves the listing's rows to a Qt view without copying them. Attach and Refresh are the two
 * places where the number of rows told to the view changes, and data, flags and setData all go
 * through Row, which turns an index into a row or null. The program must call Refresh after
 * changing the rows, or the view keeps showing the old ones.
 */
#include "ui/qt/listing_table_model.h"

#include <QBrush>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

void ListingTableModel::Attach(Listing* listing) {
  beginResetModel();
  listing_ = listing;
  shownRows_ = listing_ ? static_cast<int>(listing_->Rows.size()) : 0;
  endResetModel();
}

void ListingTableModel::Refresh() {
  const int rows = listing_ ? static_cast<int>(listing_->Rows.size()) : 0;
  if (rows != shownRows_) {
    // Qt allows the row count to change only between the begin and end calls, so shownRows_ is set
    // there and rowCount reports it rather than the live size.
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
  } else if (rows > 0) {
    emit dataChanged(index(0, 0), index(rows - 1, 1));
  }
}

const ListingRow* ListingTableModel::Row(const QModelIndex& index) const {
  // Both limits are needed: if the rows shrink from 50 to 20 before Refresh, index 30 is still
  // below shownRows_ but past the end of the vector, and the cell is shown empty.
  if (!listing_ || !index.isValid() || index.row() >= shownRows_ ||
      index.row() >= static_cast<int>(listing_->Rows.size())) {
    return nullptr;
  }
  return &listing_->Rows[static_cast<size_t>(index.row())];
}

int ListingTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

int ListingTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ListingTableModel::data(const QModelIndex& index, int role) const {
  const ListingRow* row = Row(index);
  if (!row) return {};
  const int column = index.column();
  const auto col = static_cast<size_t>(column);
  switch (role) {
    case Qt::DisplayRole:
      return QStringOfCp1252(column == 0 ? row->AddrText : row->LineText);
    case Qt::CheckStateRole:
      if (column == 0) return row->Checked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::ForegroundRole:
      if (row->TextColour[col]) return QBrush(QColorOfPacked(*row->TextColour[col]));
      return {};
    case Qt::BackgroundRole:
      if (row->Background[col]) return QBrush(QColorOfPacked(*row->Background[col]));
      return {};
    default:
      return {};
  }
}

QVariant ListingTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return QStringLiteral("BP Addr  Code");
  if (section == 1) return QStringLiteral("Source");
  return {};
}

Qt::ItemFlags ListingTableModel::flags(const QModelIndex& index) const {
  if (!Row(index)) return Qt::NoItemFlags;
  // Only the first column takes the selection, as a list without full-row
  // selection marks it.
  if (index.column() == 0) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  return Qt::ItemIsEnabled;
}

bool ListingTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || index.column() != 0 || !Row(index)) return false;
  ListingRow& row = listing_->Rows[static_cast<size_t>(index.row())];
  const bool checked = value.toInt() == Qt::Checked;
  // An unchanged mark stops here, so onCheckClicked runs only for a real flip. The mark is stored
  // before the callback, which can therefore read the new state.
  if (checked == row.Checked) return false;
  row.Checked = checked;  // the colours stay: a watchpoint checked again is a watchpoint
  emit dataChanged(index, index, {Qt::CheckStateRole});
  if (onCheckClicked) onCheckClicked();
  return true;
}

}  // namespace owlet
