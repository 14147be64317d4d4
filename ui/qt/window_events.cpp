/*
 * Turns Qt events into program events and posts them to the host. One filter handles close, resize
 * and state changes of the windows the host knows; the other turns function keys into key events
 * for the active tool window. Events of other objects pass through untouched.
 */
#include "ui/qt/window_events.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "ui/menu_table.h"
#include "ui/qt/qt_ui_host.h"

namespace owlet {

bool WindowEventFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  const std::optional<WindowId> window = host_.WindowOf(widget);
  if (!window) return false;
  switch (event->type()) {
    case QEvent::Close:
      // Ignoring the event and returning true keeps it from the widget, so the window stays open
      // until the program acts on CloseRequest.
      event->ignore();
      host_.Post(Event::Of(EventKind::CloseRequest, *window));
      return true;
    case QEvent::Resize:
      host_.Post(Event::Of(EventKind::Resized, *window));
      return false;
    case QEvent::WindowStateChange: {
      const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
      const Qt::WindowStates now = widget->windowState();
      // Both tests compare old and new state, so only a transition posts. Going from minimised to
      // maximised posts nothing.
      if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) {
        host_.Post(Event::Of(EventKind::Minimised, *window));
      } else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                 (before & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        host_.Post(Event::Of(EventKind::Restored, *window));
      }
      return false;
    }
    default:
      return false;
  }
}

bool ToolKeyFilter::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const std::optional<WindowId> active = host_.WindowOf(QApplication::activeWindow());
  if (!active || *active == WindowId::Main) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key < Qt::Key_F2 || key > Qt::Key_F12) return false;
  // F5 is sent as kVkF2 + 3. Returning true then stops the key from reaching the focused child.
  host_.Post(Event::Key(*active, kVkF2 + (key - Qt::Key_F2)));
  return true;
}

}  // namespace owlet
