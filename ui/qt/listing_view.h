#pragma once
// The listing control of the main window: a table over the listing model with
// a column header, check boxes in column 0, grid lines in the button-face
// colour, one selected cell at most (column 0 only), the selection shown only
// while the list has the focus.

#include <QTableView>

#include "core/debug_state.h"

namespace owlet {

class ListingTableModel;

// Builds the view as a child of parent, over model.
QTableView* CreateListingView(QWidget* parent, ListingTableModel* model);

// Gives the view a font and rows as high as that font needs.
void ApplyListingFont(QTableView* view, const Font& font);

}  // namespace owlet
