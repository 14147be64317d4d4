// make_pictures: the manual's pictures of the debugger's windows, made from
// the real program on the in-process virtual Propeller with the example
// programs, so that the manual always shows the program as it is built.

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringList>
#include <QTableView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "docs/pictures/picture_session.h"
#include "docs/pictures/window_picture.h"

namespace {

using owlet::MenuId;
using owlet::WindowId;
using owlet::pictures::PictureSession;
using owlet::pictures::SavePicture;
using owlet::pictures::WidgetPicture;
using owlet::pictures::WindowPicture;
namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: make_pictures EXAMPLES_FOLDER COLOURS_SOURCE OUTPUT_FOLDER";

struct Folders {
  fs::path examples, colours, out;
};

// Every picture written, so that a failed run can take them back.
QStringList written;

bool Save(const QImage& picture, const Folders& f, const char* name) {
  const QString path = QString::fromStdString((f.out / name).string());
  if (!SavePicture(picture, path)) return false;
  written << path;
  return true;
}

// The listing's rows, all of them, without the empty space below them.
QImage ListingRows(QTableView* view) {
  const int rows = view->model()->rowCount();
  view->resize(view->width(), view->horizontalHeader()->height() + rows * view->rowHeight(0) +
                                  view->horizontalScrollBar()->sizeHint().height() + 2 * view->frameWidth() + 4);
  view->scrollToTop();
  QCoreApplication::processEvents();
  const int bottom = view->horizontalHeader()->height() + view->rowViewportPosition(rows - 1) +
                     view->rowHeight(rows - 1) + 2 * view->frameWidth() + 2;
  return WidgetPicture(view, QRect(0, 0, view->width(), bottom));
}

// subroutine.spin stopped in its subroutine, having passed a watchpoint,
// with the COG RAM and Main RAM viewers open; their first rows are the
// kernel's, so the COG RAM viewer shows the program's own from its top.
bool AtABreak(const Folders& f) {
  PictureSession s;
  if (!s.Load(f.examples / "subroutine.spin")) return false;
  s.Choose(MenuId::ShowCogViewer);
  s.Choose(MenuId::ShowHubViewer);
  if (!s.SelectRow("call    #double       ' F8")) return false;
  s.Choose(MenuId::ToggleWatchpoint);
  s.ClearSelection();
  if (!s.RunToBreak()) return false;
  s.ScrollToTop(WindowId::CogViewer, 12);
  // The hub page at PAR, 0, from the program's code after the kernel's longs.
  const uint32_t code = s.CodeHubAddress() + 4 * owlet::sim::kKernelLongs;
  s.ScrollToTop(WindowId::HubViewer, static_cast<int>((code - static_cast<uint32_t>(s.St().HubAddress)) / 4));
  auto* main = dynamic_cast<QMainWindow*>(s.Window(WindowId::Main));
  return Save(WindowPicture(main), f, "main_window.png") &&
         Save(WidgetPicture(main->statusBar()), f, "status_bar.png") &&
         Save(WindowPicture(s.Window(WindowId::CogViewer)), f, "cog_ram_viewer.png") &&
         Save(WindowPicture(s.Window(WindowId::HubViewer)), f, "main_ram_viewer.png");
}

// blink.spin after two breaks, its LED pin an output that is on; then the
// About panel in the same window.
bool PinWindow(const Folders& f) {
  PictureSession s;
  if (!s.Load(f.examples / "blink.spin")) return false;
  s.Choose(MenuId::ShowPinViewer);
  if (!s.RunToBreak() || !s.RunToBreak()) return false;
  if (!Save(WindowPicture(s.Window(WindowId::PinWindow)), f, "pin_viewer.png")) return false;
  s.Choose(MenuId::About);
  return Save(WindowPicture(s.Window(WindowId::PinWindow), owlet::pictures::kScreenPixels), f,
              "about_panel.png");
}

// Every colour of the listing, from a source made to show them; its jump
// back to start is changed after the chip was loaded, and not loaded again.
bool ListingColours(const Folders& f) {
  PictureSession s;
  if (!s.Load(f.colours)) return false;
  if (!s.LoadChanged("done          jmp     #done", "done          jmp     #start")) return false;
  s.ClearSelection();  // as a click does, it checks the marks on modified instructions
  return Save(ListingRows(s.Host().ListingView()), f, "listing_colours.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%s\nWrites the manual's pictures of the debugger's windows as PNG files.\n", kUsage);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("make_pictures %s\n", OWLET_VERSION);
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "make_pictures: expected three arguments\n%s\n", kUsage);
    return 2;
  }
  const Folders folders{fs::absolute(argv[1]), fs::absolute(argv[2]), fs::absolute(argv[3])};
  std::error_code ec;
  if (!fs::is_directory(folders.out, ec)) {
    std::fprintf(stderr, "make_pictures: no folder %s\n", folders.out.c_str());
    return 1;
  }
  // The pictures are rendered, never shown: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  for (const auto& scene : {AtABreak, PinWindow, ListingColours}) {
    if (scene(folders)) continue;
    for (const QString& path : written) fs::remove(path.toStdString(), ec);
    return 1;
  }
  return 0;
}
