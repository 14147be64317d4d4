#include "core/load_program.h"

#include "core/kernel_link.h"

namespace owlet {

void LoadProgram(Context& cx) {
  if (cx.st.PortOpen()) SendRawByte(cx, 0x01);
  CogDump(cx);
  cx.st.CleanImage = cx.st.CogImage;
  cx.parts.listing.ScanSource(cx.st.SourcePath, cx.parts.ide.WindowTitle(cx.st.IdeWindow));
  // A zero at the kernel's entry means no cog data was ever read.
  if (cx.st.CogImage[0] == 0) cx.parts.listing.SetFirstColumnBackgrounds(kColourLightRed);
  // The kernel starts the code at its first address, whether or not the
  // info long came.
  if (InfoRequest(cx)) {
    cx.parts.listing.HighlightPcRow(kUserCodeStart);
    cx.st.CurrentPc = kUserCodeStart;
  }
}

}  // namespace owlet
