#pragma once
// Cutting the manual, laid out as one endless page, into the pages of the
// PDF. A cut never runs through a paragraph, a picture, a table row or a
// code block shorter than a page; a heading, a picture and a paragraph that
// ends in a colon stay on the page of what follows them; a table that runs
// over a page starts the next page with its head row again.

#include <QRectF>
#include <vector>

class QPainter;
class QTextDocument;

namespace owlet::manual {

struct ManualPage {
  qreal from = 0;  // the part of the endless page on this page
  qreal to = 0;
  qreal headTop = 0;  // a table's head row drawn above it; none when empty
  qreal headBottom = 0;
};

// The pages of a document laid out at one page's width without page breaks
// (its text width set); pageHeight in the layout's units.
std::vector<ManualPage> CutIntoPages(QTextDocument& doc, qreal pageHeight);

// Draws one page's part of the document at the painter's origin.
void DrawPage(QPainter& painter, QTextDocument& doc, const ManualPage& page);

}  // namespace owlet::manual
