#include "docs/manual_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <optional>

namespace owlet::manual {

namespace {

// No page may end strictly between top and bottom.
struct Span {
  qreal top;
  qreal bottom;
};

struct Table {
  qreal top;
  qreal bottom;
  std::vector<qreal> rowTops;  // where a cut before each row falls
};

// Lines of a block, on the endless page.
Span LineSpan(QAbstractTextDocumentLayout* layout, const QTextBlock& block, int line) {
  const QTextLayout* text = block.layout();
  const qreal top = layout->blockBoundingRect(block).top() - text->boundingRect().top();
  const QTextLine l = text->lineAt(line);
  return {top + l.y(), top + l.y() + l.height()};
}

Span FirstLine(QAbstractTextDocumentLayout* layout, const QTextBlock& block) {
  return LineSpan(layout, block, 0);
}

Span LastLine(QAbstractTextDocumentLayout* layout, const QTextBlock& block) {
  return LineSpan(layout, block, std::max(0, block.layout()->lineCount() - 1));
}

bool IsCode(const QTextBlock& block) {
  return block.isValid() && block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

bool IsPicture(const QTextBlock& block) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    if (it.fragment().charFormat().isImageFormat()) return true;
  }
  return false;
}

QTextTable* TableOf(const QTextBlock& block) { return QTextCursor(block).currentTable(); }

// A heading, a picture (its caption follows) and a paragraph that ends in a
// colon belong with what comes after them.
bool LeadsIn(const QTextBlock& block) {
  if (block.blockFormat().headingLevel() > 0 || IsPicture(block)) return true;
  return !IsCode(block) && !TableOf(block) && block.text().trimmed().endsWith(':');
}

// A row's cut lies above its cells' padding, so that the rule between two
// rows ends the page before it.
Table Measure(QAbstractTextDocumentLayout* layout, QTextTable* table) {
  const QRectF frame = layout->frameBoundingRect(table);
  Table t{frame.top(), frame.bottom(), {}};
  const QTextTableFormat format = table->format();
  const qreal scale = layout->paintDevice() ? layout->paintDevice()->logicalDpiY() / 96.0 : 1.0;
  const qreal padding = (format.cellPadding() + format.border() / 2) * scale;
  for (int r = 0; r < table->rows(); ++r) {
    qreal top = t.bottom;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextBlock first = table->cellAt(r, c).firstCursorPosition().block();
      top = std::min(top, FirstLine(layout, first).top);
    }
    t.rowTops.push_back(r == 0 ? t.top : top - padding);
  }
  return t;
}

qreal RowBottom(const Table& t, size_t row) {
  return row + 1 < t.rowTops.size() ? t.rowTops[row + 1] : t.bottom;
}

struct Layout {
  std::vector<Span> spans;
  std::vector<Table> tables;
  qreal height = 0;
};

// The end of what a heading or a picture must share its page with: the
// next block's first line, or a table's head and first row.
qreal NextUnitBottom(QAbstractTextDocumentLayout* layout, const QTextBlock& block,
                     const std::vector<Table>& tables, QTextTable* nextTable) {
  const QTextBlock next = block.next();
  if (!next.isValid()) return LastLine(layout, block).bottom;
  if (nextTable) {
    const qreal top = layout->frameBoundingRect(nextTable).top();
    for (const Table& t : tables) {
      if (t.top == top) return RowBottom(t, 1);
    }
  }
  return FirstLine(layout, next).bottom;
}

Layout Collect(QTextDocument& doc) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  Layout result;
  result.height = layout->documentSize().height();
  QTextTable* seen = nullptr;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextTable* table = TableOf(block);
    if (table && table != seen) {
      seen = table;
      Table t = Measure(layout, table);
      result.spans.push_back({t.top, RowBottom(t, 1)});
      for (size_t r = 1; r < t.rowTops.size(); ++r) result.spans.push_back({t.rowTops[r], RowBottom(t, r)});
      result.tables.push_back(std::move(t));
    }
  }
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    // A paragraph stays whole: Qt draws the line above the part of a block
    // it is asked to draw, so a cut inside a paragraph would print a line on
    // both pages. Only one longer than a page is cut, between its lines.
    result.spans.push_back({FirstLine(layout, block).top, LastLine(layout, block).bottom});
    for (int i = 0; i < block.layout()->lineCount(); ++i) result.spans.push_back(LineSpan(layout, block, i));
    if (IsCode(block) && !IsCode(block.previous())) {
      QTextBlock last = block;
      while (IsCode(last.next())) last = last.next();
      result.spans.push_back({FirstLine(layout, block).top, LastLine(layout, last).bottom});
    }
    if (LeadsIn(block)) {
      const QTextTable* own = TableOf(block);
      QTextTable* nextTable = block.next().isValid() ? TableOf(block.next()) : nullptr;
      if (nextTable == own) nextTable = nullptr;
      result.spans.push_back(
          {FirstLine(layout, block).top, NextUnitBottom(layout, block, result.tables, nextTable)});
    }
  }
  return result;
}

// The cut at or above want that runs through no span begun after from.
qreal SafeCut(const std::vector<Span>& spans, qreal from, qreal want) {
  qreal cut = want;
  for (bool moved = true; moved;) {
    moved = false;
    for (const Span& s : spans) {
      if (s.top > from && s.top < cut && cut < s.bottom) {
        cut = s.top;
        moved = true;
      }
    }
  }
  return cut > from ? cut : want;
}

// The table whose head row a page starting at y repeats.
std::optional<Table> ContinuedTable(const std::vector<Table>& tables, qreal y) {
  for (const Table& t : tables) {
    if (t.rowTops.size() > 1 && y > t.rowTops[1] && y < t.bottom) return t;
  }
  return std::nullopt;
}

// The drawn part of the endless page. The clip stays clear of the cuts,
// where the lines above and below meet: a line that touches it is drawn,
// and a line drawn on two pages would stand twice in the PDF's text.
void DrawPart(QPainter& painter, QTextDocument& doc, qreal from, qreal to) {
  constexpr qreal kClear = 0.5;
  painter.save();
  painter.translate(0, -from);
  doc.drawContents(&painter, QRectF(0, from + kClear, doc.textWidth(), to - from - 2 * kClear));
  painter.restore();
}

}  // namespace

std::vector<ManualPage> CutIntoPages(QTextDocument& doc, qreal pageHeight) {
  const Layout layout = Collect(doc);
  std::vector<ManualPage> pages;
  for (qreal y = 0; y < layout.height;) {
    ManualPage page{y, layout.height, 0, 0};
    qreal room = pageHeight;
    if (const std::optional<Table> t = ContinuedTable(layout.tables, y)) {
      page.headTop = t->top;
      page.headBottom = t->rowTops[1];
      // A head row taller than half a page is not worth repeating.
      if (page.headBottom - page.headTop < pageHeight / 2) {
        room -= page.headBottom - page.headTop;
      } else {
        page.headTop = page.headBottom = 0;
      }
    }
    if (y + room < layout.height) page.to = SafeCut(layout.spans, y, y + room);
    pages.push_back(page);
    y = page.to;
  }
  return pages;
}

void DrawPage(QPainter& painter, QTextDocument& doc, const ManualPage& page) {
  painter.save();
  if (page.headBottom > page.headTop) {
    DrawPart(painter, doc, page.headTop, page.headBottom);
    painter.translate(0, page.headBottom - page.headTop);
  }
  DrawPart(painter, doc, page.from, page.to);
  painter.restore();
}

}  // namespace owlet::manual
