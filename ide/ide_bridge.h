#pragma once
// The IDE bridge: OWLET drives the Propeller IDE from outside, as a user at
// the keyboard would. It finds the IDE's main window by its title, brings it
// to the front and presses keys in it: Ctrl+A and Ctrl+C to copy the editor's
// text, which becomes "asmsource.spin", and F10 to compile and load. In Auto
// Mode the COM port is released while the main window is minimised, so the
// IDE can load, and taken back when it is restored.
//
// Everything runs on the one thread; every pause is a plain sleep on the
// clock, so nothing else is handled meanwhile.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/context.h"
#include "ide/desktop.h"

namespace owlet {

// The fetched source, in ProgramDir.
inline constexpr std::string_view kFetchedSourceName = "asmsource.spin";

// The window's title as the program reads it: at most kMaxTitleChars
// characters.
std::string ReadWindowTitle(Desktop& desktop, uint64_t window);

// The first top-level window in Z order whose title (as read) contains part,
// letter case significant; 0 when there is none.
uint64_t FindWindowByTitlePart(Desktop& desktop, std::string_view part);

// Sets IdeWindow to the IDE's window as the fetch searches it (a "Propeller
// Tool -" title, else a "BST -" one), 0 when there is none; whether there is.
bool FindIde(Context& cx, Desktop& desktop);

// Copies the IDE's editor text through the clipboard into "asmsource.spin"
// and makes that file the SourcePath; OWLET comes back to the front. False
// when the text could not be saved: the old file and SourcePath stay, and
// status field 1 says so.
bool FetchSource(Context& cx, Desktop& desktop);

// Says in status field 1 that the fetched text could not be saved; the
// commands say it again after the load, whose scan writes over it.
void ReportUnsavedSource(Context& cx);

// Blocks until the foreground window changes (the IDE at work) or about 16 s
// have passed.
void WaitForIdeLoad(Context& cx, Desktop& desktop);

// "Get Asm code" (F2): fetch, then load. Without an IDE the open source file
// is loaded again.
void GetAsmCode(Context& cx, Desktop& desktop);

// "Upload code" (F11): compile and load in the IDE, fetch, then load.
// Without an IDE OWLET compiles and loads the open source itself.
void UploadCode(Context& cx, Desktop& desktop);

// The main window was minimised / restored (Auto Mode).
void MainMinimised(Context& cx, Desktop& desktop);
void MainRestored(Context& cx, Desktop& desktop);

}  // namespace owlet
