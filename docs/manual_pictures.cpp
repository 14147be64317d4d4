#include "docs/manual_pictures.h"

#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace owlet::manual {

namespace {

// The layout measures images in pixels of 96 dpi.
constexpr qreal kLayoutDpi = 96;
// The widest a picture may be, of the text's width: a window at its size on
// the screen is about as wide as the text, and a little smaller it still
// shares a page with the steps that lead to it.
constexpr qreal kMostOfTheWidth = 0.85;
constexpr qreal kInchesPerMetre = 39.37;

struct Picture {
  int position;
  int length;
  QTextImageFormat format;
};

// The pictures first, then the changes: a new format may merge fragments.
std::vector<Picture> FindPictures(QTextDocument& doc) {
  std::vector<Picture> found;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      found.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    }
  }
  return found;
}

}  // namespace

bool PlacePictures(QTextDocument& doc, const QString& folder, qreal textWidth96) {
  QTextCursor cursor(&doc);
  for (Picture& picture : FindPictures(doc)) {
    const QString path = QDir(folder).filePath(picture.format.name());
    const QImage image(path);
    if (image.isNull()) {
      std::fprintf(stderr, "make_manual: cannot read the picture %s\n", path.toLocal8Bit().constData());
      return false;
    }
    doc.addResource(QTextDocument::ImageResource, QUrl(picture.format.name()), image);
    const qreal dpi = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / kInchesPerMetre : kLayoutDpi;
    const qreal width = image.width() * kLayoutDpi / dpi;
    const qreal scale = std::min<qreal>(1, kMostOfTheWidth * textWidth96 / width);
    picture.format.setWidth(width * scale);
    picture.format.setHeight(image.height() * kLayoutDpi / dpi * scale);
    cursor.setPosition(picture.position);
    cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);
    const QTextBlock block = cursor.block();
    if (block.text().trimmed() == QString(QChar::ObjectReplacementCharacter)) {
      QTextBlockFormat centred = block.blockFormat();
      centred.setAlignment(Qt::AlignHCenter);
      centred.setTopMargin(6);  // air between the picture, the text and its caption
      centred.setBottomMargin(4);
      cursor.setBlockFormat(centred);
    }
  }
  return true;
}

}  // namespace owlet::manual
