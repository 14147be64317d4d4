#pragma once
// The program's single-byte texts as Qt shows them, and back.

#include <QString>
#include <string>

#include "text/codepage.h"

namespace owlet {

inline QString ToQString(const std::string& cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

inline std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace owlet
