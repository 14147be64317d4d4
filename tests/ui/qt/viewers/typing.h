#pragma once
// Typing a character that QTest's own key clicks cannot spell (they know
// ASCII only), as a keyboard with that key would deliver it.

#include <QTest>

namespace owlet::testing {

inline void TypeCharacter(QWidget* widget, Qt::Key key, const QString& text) {
  QTest::sendKeyEvent(QTest::Press, widget, key, text, Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Release, widget, key, text, Qt::NoModifier);
}

}  // namespace owlet::testing
