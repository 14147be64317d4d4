#pragma once
// The listing's rows as a Qt table: column 0 the check box and the address
// and code, column 1 the source line, with each cell's colours from the rows.
// The rows stay the program's; a check box clicked in the view flips the
// row's mark (and nothing else) and then reports it.

#include <QAbstractTableModel>
#include <functional>

#include "core/listing_model.h"

namespace owlet {

class ListingTableModel : public QAbstractTableModel {
public:
  explicit ListingTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void Attach(Listing* listing);
  // The rows changed: shown again, keeping the view's selection when the
  // number of rows stayed the same.
  void Refresh();
  // Called after a click on a check box has flipped a row's mark.
  std::function<void()> onCheckClicked;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  const ListingRow* Row(const QModelIndex& index) const;

  Listing* listing_ = nullptr;
  int shownRows_ = 0;
};

}  // namespace owlet
