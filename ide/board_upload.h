#pragma once
// "Upload code" when no IDE is found: OWLET compiles the open source itself,
// loads it through the chip's ROM booter over its own COM port and goes on
// debugging on that port at once, so no other program's close of the port
// drops DTR and resets the chip under the program loaded into RAM.

#include "core/context.h"

namespace owlet {

// The open source (SourcePath) compiled as owlet-build compiles it (OBJ
// children beside it), loaded into RAM, or into RAM and the EEPROM while
// "Upload to EEPROM" is checked, with the port opened first when it is
// closed; then the listing is loaded as after Open SourceFile. A source
// that does not build, a port that does not open or a load that fails
// shows why in an "Error" box and status field 1, and loads nothing.
void UploadToBoard(Context& cx);

// "Upload to EEPROM": flips its check mark.
void UploadToEeprom(Context& cx);

}  // namespace owlet
