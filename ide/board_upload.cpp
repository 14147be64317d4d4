#include "ide/board_upload.h"

#include <filesystem>
#include <string>

#include "core/kernel_link.h"
#include "core/load_program.h"
#include "toolchain/build/build_image.h"
#include "toolchain/loader/chip_loader.h"

namespace owlet {

namespace {

constexpr const char* kTool = "owlet";
// After the booter's answer the program still has to start: the booter's
// wait for the crystal (20 ms at the fastest RCFAST, 50 ms at the slowest),
// then the Spin interpreter and the program starting the kernel's cogs.
constexpr int kProgramStartMs = 250;
// The status line is redrawn this often during a load.
constexpr int64_t kProgressUs = 200'000;

void Refuse(Context& cx, const std::string& why) {
  cx.ui.SetStatusText(1, why);
  cx.ui.MessageBox("Error", why);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

void UploadToEeprom(Context& cx) {
  cx.menu.SetChecked(MenuId::UploadToEeprom, !cx.menu.Checked(MenuId::UploadToEeprom));
}

void UploadToBoard(Context& cx) {
  if (cx.st.SourcePath.empty()) {
    Refuse(cx, "Upload code: no source is open (File > Open SourceFile), and no IDE was found");
    return;
  }
  const std::string name = std::filesystem::path(cx.st.SourcePath).filename().string();
  cx.ui.SetStatusText(1, "compiling " + name);
  const build::BuildResult built = build::BuildImage(kTool, {cx.st.SourcePath, {}, 0, false});
  if (built.status != 0) {
    cx.ui.SetStatusText(1, FirstLine(built.error));
    cx.ui.MessageBox("Error", built.error);
    return;
  }
  if (!cx.st.PortOpen()) OpenPort(cx);
  if (!cx.st.PortOpen()) return;  // the port's own message said why

  const bool eeprom = cx.menu.Checked(MenuId::UploadToEeprom);
  loader::LoadRequest request;
  request.action = eeprom ? loader::LoadAction::kEepromRun : loader::LoadAction::kRam;
  request.image = built.image;
  int64_t shownUs = cx.clock.NowUs() - kProgressUs;
  const loader::LoadResult result =
      loader::LoadChip(*cx.st.PortHandle, cx.clock, request, [&](const loader::LoadProgress& p) {
        if (cx.clock.NowUs() - shownUs < kProgressUs) return;
        shownUs = cx.clock.NowUs();
        std::string text = "uploading " + name + ": " + std::string(p.step);
        if (p.total > 0) text += " " + std::to_string(p.done * 100 / p.total) + "%";
        cx.ui.SetStatusText(1, text);
        static_cast<void>(cx.ui.PumpEvents(1));  // a Stop meanwhile is dropped: the load goes on
      });
  if (result.failure != loader::LoadFailure::kNone) {
    Refuse(cx, "Upload failed: " + result.message);
    return;
  }
  cx.clock.SleepMs(kProgramStartMs);
  LoadProgram(cx);
}

}  // namespace owlet
