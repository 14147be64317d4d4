#pragma once
// The COG RAM viewer's rows as a Qt table of three columns, with the Value
// cell's background from the rows. The rows stay the model's; the table only
// reads them.

#include <QAbstractTableModel>

#include "viewers/cog_viewer.h"

namespace owlet {

class CogTableModel : public QAbstractTableModel {
public:
  explicit CogTableModel(const CogViewer& viewer, QObject* parent = nullptr)
      : QAbstractTableModel(parent), viewer_(viewer) {}

  // The rows changed. The same number of rows is shown again in place, so
  // the view keeps its selection and scroll position.
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  const CogViewer& viewer_;
  int shownRows_ = 0;
};

}  // namespace owlet
