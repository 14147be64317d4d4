/*
 * Answers a table view's queries straight from the viewer's rows, but reports the row count
 * remembered at the last Refresh. Whoever changes the rows has to call Refresh afterwards. It
 * resets the table when the count differs and otherwise only announces changed cells.
 */
#include "ui/qt/viewers/cog_table_model.h"

#include <QBrush>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

namespace {

constexpr int kValueColumn = 1;

}  // namespace

void CogTableModel::Refresh() {
  const int rows = static_cast<int>(viewer_.Rows.size());
  if (rows != shownRows_) {
    // The count has to change between the begin and end calls, since views drop their selection
    // and read the table anew at the end.
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
    return;
  }
  // An empty table has no last cell to name, so nothing is announced for it.
  if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

int CogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int CogTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kCogColumns.size());
}

// With 10 rows shown and 4 left in the viewer, rows 4 to 9 come back empty until Refresh runs.
QVariant CogTableModel::data(const QModelIndex& index, int role) const {
  // The model may have dropped its rows before telling the table.
  if (!index.isValid() || index.row() >= shownRows_ || static_cast<size_t>(index.row()) >= viewer_.Rows.size())
    return {};
  const CogRow& row = viewer_.Rows[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case 0: return QStringOfCp1252(row.Addr);
        case kValueColumn: return QStringOfCp1252(row.Value);
        default: return QStringOfCp1252(row.Label);
      }
    case Qt::BackgroundRole:
      if (index.column() == kValueColumn && row.ValueBackground)
        return QBrush(QColorOfPacked(*row.ValueBackground));
      // Without a colour of its own the cell keeps the view's background.
      return {};
    default:
      return {};
  }
}

QVariant CogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(kCogColumns.size()))
    return {};
  return QString::fromLatin1(kCogColumns[static_cast<size_t>(section)].Title);
}

Qt::ItemFlags CogTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace owlet
