#include "core/load_program.h"

#include "core/kernel_link.h"

namespace owlet {

void LoadProgram(Context& cx) {
  if (cx.st.PortOpen()) SendRawByte(cx, 0x01);
  CogDump(cx);
  cx.st.CleanImage = cx.st.CogImage;
  cx.parts.ScanSource(cx.st.SourcePath);
  // A zero at the kernel's entry means no cog data was ever read.
  if (cx.st.CogImage[0] == 0) cx.parts.SetFirstColumnBackgrounds(kColourLightRed);
  InfoRequest(cx);
}

}  // namespace owlet
