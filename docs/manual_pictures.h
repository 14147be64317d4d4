#pragma once
// The pictures of the manual: a Markdown image names a PNG file in the
// pictures folder, which the build fills. Each is placed at its own size on
// paper (from the resolution stored in the file), at most 85 % of the text's width,
// centred on a line of its own.

#include <QString>

class QTextDocument;

namespace owlet::manual {

// Puts every picture the document names into it; false, with the reason on
// stderr, when one of them cannot be read.
bool PlacePictures(QTextDocument& doc, const QString& folder, qreal textWidth96);

}  // namespace owlet::manual
