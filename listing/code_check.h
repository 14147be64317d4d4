#pragma once
// The listing checks itself against the chip: the source is assembled with
// the project's own assembler, and each row's code is compared with what the
// chip holds at the row's address. A row whose code differs is marked; so
// the user sees when the chip runs other code than the source shown.
//
// Not every difference is a fault. The kernel's longs, a res area and every
// register the code itself writes (a MOVS or MOVD target, a RET that a CALL
// patches, a variable) change while the program runs: those rows are not
// compared. Where the code patches the destination of an instruction that
// writes, any data row may be written, and no data row is compared.

#include <string>
#include <vector>

#include "core/context.h"
#include "core/listing_model.h"

namespace owlet {

struct CodeCheck {
  std::vector<std::string> errors;  // the assembler's refusals, "file:line: message"
  int compared = 0;                 // rows compared with the chip
  int differing = 0;                // rows marked: the chip holds another code
};

// Assembles the source at path. When chipCodes (the listing shows codes the
// chip has just given), compares the rows with them and marks each row that
// differs with kColourDiffers in its source column; the other rows' source
// column gets the list's own text colour. An assembler that refuses the
// source leaves the rows unmarked.
CodeCheck CheckListingCodes(const DebugState& st, Listing& listing, const std::string& path, bool chipCodes);

// The status text for rows that differ.
std::string DifferingText(int rows);

// The check as a load runs it, on SourcePath, once the cog has been dumped
// and the source scanned. The codes are the chip's only with the port open
// and a dump read at this load. The assembler's first message goes to
// status field 1 and a message box lists them all; rows that differ are
// counted in status field 1.
void CheckCodes(Context& cx, Listing& listing);

}  // namespace owlet
