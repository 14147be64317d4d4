/*
 * Talks to the X server over one connection of its own to list and activate windows, read their
 * titles and the clipboard, and send key events. The constructor sets display_ only when both the
 * display and XTest answer, and the public methods test it before their first request. Window
 * properties are read through two helpers that copy Xlib's buffer and free it, and text leaves
 * here in code page 1252. Requests that bring no reply are followed by XFlush, since Xlib would
 * otherwise keep them in its output buffer.
 */
#include "ide/x11/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "text/codepage.h"

namespace owlet {

namespace {

// A window that went away between two requests is no reason to end the
// program, which is what Xlib's own handler does.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// The items of a 32-bit property, or nothing when the window lacks it.
std::optional<std::vector<unsigned long>> LongsProperty(Display* d, Window w, const char* name,
                                                        Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4 MiB are read. False leaves the property on the
  // window.
  const int status = XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1L << 20, False, type,
                                        &actual_type, &actual_format, &count, &after, &data);
  // Success alone proves little: a missing property also reports it, with type None, and one of
  // another type comes back with no items. An empty property of the right type passes and gives an
  // empty vector, so callers must test for that before taking front().
  if (status != Success || actual_type != type || actual_format != 32 || data == nullptr) {
    if (data != nullptr) XFree(data);
    return std::nullopt;
  }
  // Xlib hands 32-bit items over as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(data);
  std::vector<unsigned long> out(items, items + count);
  XFree(data);
  return out;
}

// The bytes of a text property of the given type, or nothing.
std::optional<std::string> TextProperty(Display* d, Window w, Atom name, Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Here too the length is in 32-bit units: 65536 of them are 256 KiB of text.
  const int status = XGetWindowProperty(d, w, name, 0, 1L << 16, False, type, &actual_type,
                                        &actual_format, &count, &after, &data);
  if (status != Success || actual_type != type || actual_format != 8 || data == nullptr) {
    if (data != nullptr) XFree(data);
    return std::nullopt;
  }
  std::string out(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return out;
}

// Latin-1 bytes equal their Unicode code points, so no decoding is needed. The loop variable must
// be unsigned: as a signed char, byte 0xE9 would arrive as -23 instead of 233.
std::string Latin1ToCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back(static_cast<char>(UnicodeToCp1252(c)));
  return out;
}

// The keysym of a virtual key code: letters, digits, the arrows, F1 to F12
// and Ctrl; 0 for the rest.
KeySym KeySymOf(uint8_t vk) {
  // Letter codes are the ASCII capitals, but the keysym is the lower-case one: 'C' is 'A' + 2 and
  // becomes XK_a + 2, which is XK_c. No Shift is implied.
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= kVkF1 && vk <= kVkF12) return XK_F1 + (vk - kVkF1);
  switch (vk) {
    case kVkControl: return XK_Control_L;
    case kVkLeft: return XK_Left;
    case kVkUp: return XK_Up;
    case kVkRight: return XK_Right;
    case kVkDown: return XK_Down;
    default: return 0;
  }
}

}  // namespace

X11Desktop::X11Desktop() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  // Without XTest no key could be pressed, so the connection is given up and the object behaves as
  // if there were no display.
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    XCloseDisplay(d);
    return;
  }
  // The handler belongs to the whole process, not to this connection, so it also replaces the one
  // in force for any other Xlib connection.
  XSetErrorHandler(IgnoreXError);
  display_ = d;
}

X11Desktop::~X11Desktop() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// A window manager that follows EWMH sets this property on the root window. Callers must have
// tested Connected() first, as display_ is used unchecked.
bool X11Desktop::HasWindowManager() {
  return LongsProperty(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK",
                       XA_WINDOW)
      .has_value();
}

std::vector<uint64_t> X11Desktop::TopLevelWindows() {
  if (!Connected()) return {};
  const Window root = DefaultRootWindow(display_);
  std::vector<uint64_t> windows;
  // Both lists run from the bottom of the stack to its top.
  if (auto stacking = LongsProperty(display_, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
    windows.assign(stacking->begin(), stacking->end());
  } else {
    // Without the list, the root's direct children are taken, whether mapped or not. With no
    // children the pointer stays null and the count 0, which gives an empty list.
    Window root_back = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &root_back, &parent, &children, &count) != 0) {
      windows.assign(children, children + count);
    }
    if (children != nullptr) XFree(children);
  }
  // Callers get the topmost window first.
  std::reverse(windows.begin(), windows.end());
  return windows;
}

std::string X11Desktop::WindowTitle(uint64_t window) {
  if (!Connected() || window == 0) return {};
  const Window w = static_cast<Window>(window);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  // The UTF-8 title is preferred, as WM_NAME of type STRING can hold only Latin-1. Some programs
  // store UTF-8 in WM_NAME itself, hence the third attempt.
  if (auto name = TextProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), utf8)) {
    return Utf8ToCp1252(*name);
  }
  if (auto name = TextProperty(display_, w, XA_WM_NAME, XA_STRING)) return Latin1ToCp1252(*name);
  if (auto name = TextProperty(display_, w, XA_WM_NAME, utf8)) return Utf8ToCp1252(*name);
  return {};
}

bool X11Desktop::IsWindow(uint64_t window) {
  if (!Connected() || window == 0) return false;
  XWindowAttributes attributes;
  // For a window that is gone the server reports an error and the call returns 0. This relies on
  // IgnoreXError, since Xlib's default handler would end the program here.
  return XGetWindowAttributes(display_, static_cast<Window>(window), &attributes) != 0;
}

void X11Desktop::SetForegroundWindow(uint64_t window) {
  if (!IsWindow(window)) return;
  const Window w = static_cast<Window>(window);
  if (HasWindowManager()) {
    // Asked as a pager would ask (source 2), the window manager obeys
    // instead of merely marking the window as wanting attention.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with these two masks because the window manager listens
    // there; sent to the window itself, it would reach the application instead.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XRaiseWindow(display_, w);
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
  }
  XFlush(display_);
}

uint64_t X11Desktop::GetForegroundWindow() {
  if (!Connected()) return 0;
  const Window root = DefaultRootWindow(display_);
  if (HasWindowManager()) {
    auto active = LongsProperty(display_, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active && !active->empty() ? active->front() : 0;
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // None and PointerRoot are special values, not windows that could be queried.
  if (focus == None || focus == PointerRoot) return 0;
  // The focus may sit in a child; the foreground is its top-level window.
  for (;;) {
    Window root_back = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanishes during the climb ends it with 0. With root, frame, client and a
    // focused child nested in that order, the loop climbs from child to client to frame and
    // returns the frame.
    if (XQueryTree(display_, focus, &root_back, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) return focus;
    focus = parent;
  }
}

std::optional<std::string> X11Desktop::ClipboardSelectionText() {
  if (!Connected()) return std::nullopt;
  Display* d = display_;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;
  // This window is never mapped; it only gives the owner a place to put the answer and receives
  // the notification.
  const Window requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(d, "OWLET_CLIPBOARD", False);
  std::optional<std::string> text;
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  // UTF-8 is asked for first because it can carry characters that STRING cannot. Each target has
  // its own one-second limit, so an owner that answers neither takes about two seconds.
  for (const Atom target : {utf8, XA_STRING}) {
    XConvertSelection(d, clipboard, target, property, requestor, CurrentTime);
    XFlush(d);
    XEvent event{};
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!answered && std::chrono::steady_clock::now() < end) {
      // Only the matching event is taken from the queue. The poll below sleeps until data arrives,
      // but for 20 ms at most, so the deadline is tested regularly without a busy loop.
      answered = XCheckTypedWindowEvent(d, requestor, SelectionNotify, &event) != 0;
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      if (!answered) poll(&fd, 1, 20);
    }
    // A property of None is the owner's refusal of this target, so the next one is tried.
    if (!answered || event.xselection.property == None) continue;
    if (auto bytes = TextProperty(d, requestor, property, target)) {
      text = target == utf8 ? Utf8ToCp1252(*bytes) : Latin1ToCp1252(*bytes);
      break;
    }
  }
  XDestroyWindow(d, requestor);
  XFlush(d);
  return text;
}

void X11Desktop::KeyDown(uint8_t vk) { Key(vk, true); }
void X11Desktop::KeyUp(uint8_t vk) { Key(vk, false); }

// The event names no window: it goes wherever the keyboard focus is, so the target must be brought
// to the foreground first. A key without a keysym, or one the current keyboard mapping lacks, is
// dropped silently.
void X11Desktop::Key(uint8_t vk, bool down) {
  if (!Connected()) return;
  const KeySym sym = KeySymOf(vk);
  if (sym == 0) return;
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (code == 0) return;
  // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is sent at once.
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XFlush(display_);
}

}  // namespace owlet
