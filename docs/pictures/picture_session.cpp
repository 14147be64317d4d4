/*
 * Drives the debugger through a scripted session: a source is copied into a scratch folder,
 * assembled, put into the simulated chip and then loaded by the program through its own port. User
 * actions are replayed as menu triggers or posted events, each followed by Settle, so that their
 * effects have arrived before the caller goes on. Load comes first, since LoadChanged, SelectRow
 * and RunToBreak work on the source it leaves open.
 */
#include "docs/pictures/picture_session.h"

#include <stdlib.h>

#include <QAbstractItemView>
#include <QListView>
#include <QTableView>
#include <QAction>
#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/desktop_program.h"
#include "core/kernel_link.h"
#include "core/load_program.h"
#include "core/program_flow.h"
#include "toolchain/pasm/pasm.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "ui/qt/viewers/hub_viewer_widget.h"

namespace owlet::pictures {

namespace {

// The port owlet opens without a settings file.
const int kComNr = DebugState().ComNr;
// Virtual milliseconds per tick: with the limit of 250 ticks below, a run gets at most 10 s of
// virtual time.
constexpr int kTickMs = 40;
// A break in the examples comes within a few ticks; a watchpoint on the way
// adds its half-second pause.
constexpr int kMaxBreakTicks = 250;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ScratchFolder::ScratchFolder() : before_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "owlet-pictures-XXXXXX").string();
  // mkdtemp writes the folder's final name over the X's in pattern; on failure dir_ stays empty
  // and the current folder is not changed.
  if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  if (!dir_.empty()) std::filesystem::current_path(dir_);
}

ScratchFolder::~ScratchFolder() {
  // Step out first, so that the folder being removed is no longer the current one.
  std::filesystem::current_path(before_);
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

PictureSession::PictureSession()
    : ports_(engine_, clock_, kComNr), host_(clock_), desktop_(host_),
      program_(host_, clock_, ports_, desktop_) {
  ConnectHost(host_, program_);
  host_.RunAsEvent([this] { Startup(program_.cx()); });
  // The ticks are the session's, on the virtual clock.
  host_.StopTimer();
  Settle();
}

// Runs while every member is still alive; folder_ is declared first, so it is destroyed last,
// after the program and its windows.
PictureSession::~PictureSession() { Shutdown(program_.cx()); }

bool PictureSession::Load(const std::filesystem::path& source) {
  const std::filesystem::path copy = folder_.Path() / source.filename();
  std::error_code ec;
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "make_pictures: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
    return false;
  }
  const pasm::Program code = pasm::Assemble(ReadFile(copy));
  if (!code.ok()) {
    std::fputs(pasm::FormatErrors(code, source.filename().string()).c_str(), stderr);
    return false;
  }
  // The chip must hold the image before LoadProgram talks to it over the port.
  engine_.Load(code.image, code.firstOrgOffset, code.clockHz);
  program_.st().SourcePath = copy.string();
  Context& cx = program_.cx();
  host_.RunAsEvent([&cx] {
    OpenPort(cx);
    LoadProgram(cx);
  });
  Settle();
  // RunAsEvent hands back no result here, so success is read from the state: an open port and a
  // CurrentPc of 12.
  if (!St().PortOpen() || St().CurrentPc != 12) {
    std::fprintf(stderr, "make_pictures: the debugger did not load %s\n", source.c_str());
    return false;
  }
  return true;
}

bool PictureSession::LoadChanged(const std::string& from, const std::string& to) {
  const std::string path = St().SourcePath;
  std::string text = ReadFile(path);
  // Only the first occurrence is replaced, so from should be unique in the source.
  const size_t at = text.find(from);
  if (at == std::string::npos) {
    std::fprintf(stderr, "make_pictures: no '%s' in %s\n", from.c_str(), path.c_str());
    return false;
  }
  text.replace(at, from.size(), to);
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // LoadProgram reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  Context& cx = program_.cx();
  host_.RunAsEvent([&cx] { LoadProgram(cx); });
  Settle();
  return true;
}

void PictureSession::Choose(MenuId item) {
  host_.Action(item)->trigger();
  Settle();
}

bool PictureSession::SelectRow(const std::string& text) {
  Listing& listing = program_.listing();
  // The first row that contains the text wins, even if later rows match too.
  for (size_t r = 0; r < listing.Rows.size(); ++r) {
    if (listing.Rows[r].LineText.find(text) == std::string::npos) continue;
    listing.SelectedRow = static_cast<int>(r);
    listing.Changed.Announce();
    // The list reports a click on it; the listing checks its marks then.
    host_.Post(Event::ControlEvent(WindowId::Main, ControlId::Listing));
    Settle();
    return true;
  }
  std::fprintf(stderr, "make_pictures: no listing row holds '%s'\n", text.c_str());
  return false;
}

void PictureSession::ClearSelection() {
  // -1 stands for no row, as row indexes start at 0.
  program_.listing().SelectedRow = -1;
  program_.listing().Changed.Announce();
  host_.Post(Event::ControlEvent(WindowId::Main, ControlId::Listing));
  Settle();
}

bool PictureSession::RunToBreak() {
  Choose(MenuId::Run);
  for (int i = 0; i < kMaxBreakTicks && St().RunState != kIdle; ++i) {
    // The clock moves before the tick is posted, so the handler already sees the 40 ms as passed.
    clock_.SleepMs(kTickMs);
    host_.Post(Event::Of(EventKind::TimerTick, WindowId::Main));
    Settle();
  }
  if (St().RunState == kIdle) return true;
  std::fputs("make_pictures: the program did not stop at a break\n", stderr);
  return false;
}

void PictureSession::ScrollToTop(WindowId window, int row) {
  QAbstractItemView* list = nullptr;
  // A window of neither type leaves list null, and nothing is scrolled.
  if (auto* cog = dynamic_cast<CogViewerWidget*>(Window(window))) list = cog->List();
  if (auto* hub = dynamic_cast<HubViewerWidget*>(Window(window))) list = hub->List();
  if (list) list->scrollTo(list->model()->index(row, 0), QAbstractItemView::PositionAtTop);
  Settle();
}

// A handled event may post more: deliver what is pending twice over.
void PictureSession::Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

}  // namespace owlet::pictures
