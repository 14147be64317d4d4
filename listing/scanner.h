#pragma once
// The source scanner: turns a Spin source file into the listing's rows and
// tells, for each row that starts a piece of cog memory, its cog address
// (LineMap, AddrCount). It recognises a handful of keywords by plain
// substring tests and counts longs; it never evaluates expressions.

#include <cstdint>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/listing_model.h"
#include "text/whole_file.h"

namespace owlet {

// What a scan tells beyond the rows: the messages for the status bar and the
// main window's title.
struct ScanReport {
  FileRead read = FileRead::Unreadable;  // Ok: the file could be read
  std::vector<std::string> messages;     // for status field 1, in order
  std::string title;                     // the main window's title
  int32_t resWarningRow = -1;            // the row of a res that code follows; -1 none
};

// Replaces the rows, LineMap and AddrCount with those of the file and sets
// SpinPath to its folder; CogImage gives the planted breakpoints' marks. A
// file that cannot be read (or is larger than any source) changes nothing.
// ideTitle: the IDE window's title as read, which names the main window when
// the source is the one fetched from the IDE.
ScanReport ScanFile(DebugState& st, Listing& listing, const std::string& path, const std::string& ideTitle);

// What the status bar says of a file the scan could not read.
std::string UnreadText(FileRead read, const std::string& path);

// The scan as the program runs it: the report goes to the status bar and the
// title, and a res warning's row is scrolled into view.
void ScanSource(Context& cx, Listing& listing, const std::string& path,
                const std::string& ideTitle = {});

}  // namespace owlet
