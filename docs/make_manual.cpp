// make_manual: lays out the user's manual, written in Markdown, as the A4 PDF
// that the debugger's F1 opens. It uses Qt's own text layout and PDF writer,
// so the build needs nothing beyond Qt Gui, and no display either.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "docs/manual_page.h"
#include "docs/manual_pages.h"
#include "docs/manual_pictures.h"

namespace {

namespace manual = owlet::manual;

constexpr const char* kUsage = "usage: make_manual MANUAL.md OUTPUT.pdf [PICTURES_FOLDER]";
constexpr int kResolution = 300;
constexpr const char* kTitle = "OWLET User's Manual";

int Fail(const char* what, const QString& path) {
  std::fprintf(stderr, "make_manual: %s %s\n", what, path.toLocal8Bit().constData());
  return 1;
}

// The page number sits below the body, so it never covers a line of the
// manual.
void DrawFooter(QPainter& painter, const QRectF& body, int page, int pages) {
  painter.save();
  painter.setFont(QFont("DejaVu Sans", 8));
  painter.setPen(Qt::darkGray);
  const QRectF footer(body.left(), body.bottom(), body.width(),
                      body.height() * (1 - manual::kBodyShare) / manual::kBodyShare);
  painter.drawLine(footer.topLeft(), footer.topRight());
  painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, kTitle);
  painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                   QString("%1 / %2").arg(page).arg(pages));
  painter.restore();
}

// Markdown tables arrive as bare grids of double lines; a manual read every
// day wants thin rules, room in the cells and a shaded header row that comes
// again on every page the table runs over. Lengths here are in the layout's
// 96-dpi pixels, which it scales to the PDF.
void StyleTables(QTextFrame* frame) {
  const auto children = frame->childFrames();
  for (QTextFrame* child : children) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      QTextTableFormat format = table->format();
      format.setBorder(1);
      format.setBorderBrush(QColor(160, 160, 160));
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setBorderCollapse(true);
      format.setCellSpacing(0);
      format.setCellPadding(3);
      format.setTopMargin(4);
      format.setBottomMargin(8);
      format.setHeaderRowCount(1);
      table->setFormat(format);
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat head = cell.format();
        head.setBackground(QColor(232, 236, 240));
        cell.setFormat(head);
      }
    }
    StyleTables(child);
  }
}

// Chapters get air above them, and code blocks a shaded, indented box so
// that commands and source stand apart from the text.
void StyleBlocks(QTextDocument& doc) {
  QTextCursor cursor(&doc);
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() == 2) {
      format.setTopMargin(16);
      format.setBottomMargin(6);
    } else if (format.headingLevel() == 3) {
      format.setTopMargin(10);
      format.setBottomMargin(4);
    } else if (format.hasProperty(QTextFormat::BlockCodeFence)) {
      format.setBackground(QColor(244, 244, 244));
      format.setLeftMargin(12);
    } else {
      continue;
    }
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
}

// How far right a code line's text reaches, and how far it may: a code line
// is never wrapped, and what passes the page's edge is cut off when printed.
// Lists indent the code blocks in them, so the block's own place counts.
qreal CodeLineRight(QTextDocument& doc, const QTextBlock& block) {
  doc.documentLayout()->documentSize();  // laid out, and again after a change
  const QTextLayout* layout = block.layout();
  qreal right = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    right = std::max(right, layout->position().x() + line.x() + line.naturalTextWidth());
  }
  return right;
}

qreal CodeRightEdge(const QTextDocument& doc) {
  const qreal scale = doc.documentLayout()->paintDevice()->logicalDpiX() / 96.0;
  return doc.textWidth() - doc.documentMargin() * scale;
}

bool IsCode(const QTextBlock& block) {
  return block.isValid() && block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

void SetPoints(const QTextBlock& block, qreal points) {
  QTextCursor line(block);
  line.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  QTextCharFormat size;
  size.setFontPointSize(points);
  line.mergeCharFormat(size);
}

// The size at which a code line fits the page, found by setting it smaller
// step by step; the smallest size when not even that fits.
qreal FittingPoints(QTextDocument& doc, const QTextBlock& block, qreal smallest) {
  qreal points = block.charFormat().font().pointSizeF();
  while (CodeLineRight(doc, block) > CodeRightEdge(doc) && points > smallest) {
    points -= 0.25;
    SetPoints(block, points);
  }
  return points;
}

// A code line too wide for the page is set smaller until it fits, so that a
// command copied from the manual is whole; the other lines of its block take
// the same size, so that its columns stay lined up. A line that fits not
// even at the smallest size fails the build: its reader would lose its end.
bool FitCodeLines(QTextDocument& doc) {
  constexpr qreal kSmallestPoints = 6.5;
  bool fits = true;
  for (QTextBlock first = doc.begin(); first.isValid(); first = first.next()) {
    if (!IsCode(first) || IsCode(first.previous())) continue;
    qreal points = first.charFormat().font().pointSizeF();
    for (QTextBlock b = first; IsCode(b); b = b.next()) points = std::min(points, FittingPoints(doc, b, kSmallestPoints));
    for (QTextBlock b = first; IsCode(b); b = b.next()) {
      SetPoints(b, points);
      if (CodeLineRight(doc, b) <= CodeRightEdge(doc)) continue;
      std::fprintf(stderr, "make_manual: a code line is wider than the page: %s\n", b.text().toLocal8Bit().constData());
      fits = false;
    }
  }
  return fits;
}

int WritePdf(QTextDocument& doc, const QString& outPath, const QString& picturesPath) {
  QPdfWriter writer(outPath);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(manual::kMarginLeftMm, manual::kMarginTopMm, manual::kMarginRightMm,
                                  manual::kMarginBottomMm),
                        QPageLayout::Millimeter);
  writer.setResolution(kResolution);
  writer.setTitle(kTitle);
  writer.setCreator("OWLET make_manual");

  // Lay out at the PDF's resolution, so that point sizes come out as points,
  // as one endless page that is then cut into pages.
  doc.documentLayout()->setPaintDevice(&writer);
  const QSizeF area(writer.width(), writer.height());
  const QRectF body(0, 0, area.width(), area.height() * manual::kBodyShare);
  if (!manual::PlacePictures(doc, picturesPath, body.width() * 96 / kResolution)) {
    QFile::remove(outPath);
    return 1;
  }
  doc.setTextWidth(body.width());
  if (!FitCodeLines(doc)) {
    QFile::remove(outPath);
    return 1;
  }
  // The whole document laid out anew with the smaller lines, for the cuts.
  doc.setTextWidth(body.width() - 1);
  doc.setTextWidth(body.width());
  const std::vector<manual::ManualPage> pages = manual::CutIntoPages(doc, body.height());

  QPainter painter;
  if (!painter.begin(&writer)) return Fail("cannot write", outPath);
  // The pictures are of windows, all sharp edges and small text: stored
  // without loss, not as JPEG.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const int count = static_cast<int>(pages.size());
  for (int page = 0; page < count; ++page) {
    if (page > 0) writer.newPage();
    manual::DrawPage(painter, doc, pages[static_cast<size_t>(page)]);
    DrawFooter(painter, body, page + 1, count);
  }
  if (!painter.end()) return Fail("cannot finish", outPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%s\nLays out the Markdown manual as an A4 PDF, with the PNG pictures it names\n"
                "taken from PICTURES_FOLDER (by default the manual's own folder).\n",
                kUsage);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("make_manual %s\n", OWLET_VERSION);
    return 0;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "make_manual: expected two or three file names\n%s\n", kUsage);
    return 2;
  }
  // Fonts are all it needs of a window system.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QString inPath = QString::fromLocal8Bit(argv[1]);
  const QString outPath = QString::fromLocal8Bit(argv[2]);
  // Pictures are named relative to their folder; by default the manual's own.
  const QString picturesPath =
      argc == 4 ? QString::fromLocal8Bit(argv[3]) : QFileInfo(inPath).absolutePath();
  QFile in(inPath);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return Fail("cannot read", inPath);
  const QString markdown = QString::fromUtf8(in.readAll());
  if (markdown.trimmed().isEmpty()) return Fail("nothing to lay out in", inPath);

  QTextDocument doc;
  doc.setDefaultFont(QFont("DejaVu Sans", 10));
  doc.setMarkdown(markdown);
  StyleTables(doc.rootFrame());
  StyleBlocks(doc);
  return WritePdf(doc, outPath, picturesPath);
}
