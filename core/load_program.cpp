#include "core/load_program.h"

#include "core/kernel_link.h"

namespace owlet {

namespace {

// CleanImage becomes the cog as dumped, except where the dump shows a
// breakpoint this program planted before the load: a fetch, Open SourceFile
// or a restore does not reload the chip, so the breakpoint is still there and
// the instruction it replaced is the one CleanImage already holds. Without an
// earlier dump nothing is known of what a breakpoint replaced.
void TakeCleanImage(DebugState& st, bool dumpedBefore) {
  for (int a = 0; a < kCogLongs; ++a) {
    if (dumpedBefore && st.CogImage[a] == BREAK_INSTRUCTION) continue;
    st.CleanImage[a] = st.CogImage[a];
  }
}

}  // namespace

void LoadProgram(Context& cx) {
  if (cx.st.PortOpen()) {
    // A load while the code runs: a report still on its way would land in
    // the dump and shift it.
    SendRawByte(cx, p8x32a::kernel::kRawLoad);
    cx.clock.SleepMs(kRawByteSettleMs);
  }
  // Run to Cursor's target is an address of the program loaded before,
  // which may not be the chip's any more. A breakpoint of it still planted
  // shows in the dump and checks its row, as any planted one does.
  cx.st.CursorBreak = 0;
  // A zero at the kernel's entry means no cog data was ever read.
  const bool dumpedBefore = cx.st.CogImage[0] != 0;
  // A chip that does not answer may be another one than the chip the
  // earlier dump came from: its codes are not shown beside this source.
  if (!CogDump(cx) && cx.st.PortOpen()) SetCogImageStale(cx, true);
  TakeCleanImage(cx.st, dumpedBefore);
  cx.components.listing.ScanSource(cx.st.SourcePath, cx.components.ide.WindowTitle(cx.st.IdeWindow));
  if (cx.st.CogImage[0] == 0 || cx.st.CogImageStale) {
    cx.components.listing.SetFirstColumnBackgrounds(kColourLightRed);
  }
  // The scan's "source updated" would hide that the chip said nothing.
  if (cx.st.CogImageStale) cx.ui.SetStatusText(1, NoAnswerText(cx));
  // The kernel starts the code at its first address, whether or not the
  // info long came.
  if (InfoRequest(cx)) {
    cx.components.listing.HighlightPcRow(kUserCodeStart);
    cx.st.CurrentPc = kUserCodeStart;
  }
  cx.components.listing.CheckCodes();
}

}  // namespace owlet
