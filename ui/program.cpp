/*
 * Answers the core's calls by handing each one to a free function of the component that does the
 * work, adding the context cx_ and the model or desktop that function needs. The listing, cog, hub
 * and pin functions get their own model object, so what one call leaves there is what the next one
 * finds. Where member and function share a name, the owlet:: prefix is required: inside the class
 * the bare name finds the member, which hides the free function.
 */
#include "ui/program.h"

#include "ide/ide_bridge.h"
#include "ide/open_source_file.h"
#include "listing/listing_commands.h"
#include "listing/listing_ops.h"
#include "listing/scanner.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"

namespace owlet {

// cx_ is built from *state_, so state_ has to be declared before cx_ in the class: members are
// initialised in the order of their declaration, not of this list. The context also gets *this,
// through which the core reaches the overrides below.
Program::Program(UiHost& ui, Clock& clock, SerialPortOpener& ports, Desktop& desktop)
    : state_(std::make_unique<DebugState>()),
      desktop_(desktop),
      cx_{*state_, ui, clock, ports, menu_, *this} {}

void Program::ScanSource(const std::string& path) { owlet::ScanSource(cx_, listing_, path); }
void Program::SetFirstColumnBackgrounds(uint32_t colour) {
  owlet::SetFirstColumnBackgrounds(cx_, listing_, colour);
}
void Program::HighlightPcRow(int32_t address) { owlet::HighlightPcRow(cx_, listing_, address); }
void Program::ClearPcRow(int32_t address) { owlet::ClearPcRow(cx_, listing_, address); }
void Program::EnsureRowVisible(int32_t row) { owlet::EnsureRowVisible(cx_, listing_, row); }
void Program::RefreshCodeColumn() { owlet::RefreshCodeColumn(cx_, listing_); }
// This query and the text colour below read the rows alone, so no context is passed.
bool Program::RowChecked(int32_t row) { return owlet::RowChecked(listing_, row); }
uint32_t Program::FirstColumnTextColour(int32_t row) {
  return owlet::FirstColumnTextColour(listing_, row);
}
void Program::SetAddress() { owlet::SetAddress(cx_, listing_); }
void Program::ToggleBreakpoint() { owlet::ToggleBreakpoint(cx_, listing_); }
void Program::ToggleWatchpoint() { owlet::ToggleWatchpoint(cx_, listing_); }
void Program::ClearAllBreakpoints() { owlet::ClearAllBreakpoints(cx_, listing_); }
// CheckMarks differs in name from any member here and needs no prefix; the same holds for
// ReadWindowTitle and WriteSettings.
void Program::ListingEvent() { CheckMarks(cx_, listing_); }
std::string Program::WindowTitle(uint64_t window) { return ReadWindowTitle(desktop_, window); }

// Opening, refreshing and updating the cog viewer also take the listing; its layout and control
// events work without it.
void Program::OpenCogViewer() { owlet::OpenCogViewer(cx_, cog_, listing_); }
void Program::RefreshCogViewer() { owlet::RefreshCogViewer(cx_, cog_, listing_); }
void Program::LayoutCogViewer() { owlet::LayoutCogViewer(cx_, cog_); }
void Program::CogListEvent() { owlet::CogListEvent(cx_, cog_); }
void Program::CogValueFocus() { owlet::CogValueFocus(cx_, cog_); }
void Program::CogUpdate() { owlet::CogUpdate(cx_, cog_, listing_); }

void Program::OpenHubViewer() { owlet::OpenHubViewer(cx_, hub_); }
void Program::ReadHubPage() { owlet::ReadHubPage(cx_, hub_); }
void Program::FillHubViewer() { owlet::FillHubViewer(cx_, hub_); }
void Program::LayoutHubViewer() { owlet::LayoutHubViewer(cx_, hub_); }
void Program::HubUpdate() { owlet::HubUpdate(cx_, hub_); }
void Program::HubFormatEvent() { owlet::HubFormatEvent(cx_, hub_); }
void Program::HubAddressEvent() { owlet::HubAddressEvent(cx_, hub_); }
void Program::HubPreviousPage() { owlet::HubPreviousPage(cx_, hub_); }
void Program::HubNextPage() { owlet::HubNextPage(cx_, hub_); }

// The pin window and the About panel share pin_, so a change to that model concerns both.
void Program::OpenPinViewer() { owlet::OpenPinViewer(cx_, pin_); }
void Program::DrawPins(uint32_t states) { owlet::DrawPins(cx_, pin_, states); }
void Program::ShowAbout() { owlet::ShowAbout(cx_, pin_); }
void Program::DrawAbout() { owlet::DrawAbout(cx_, pin_); }

void Program::ReadSettings(const std::string& path) { owlet::ReadSettings(cx_, path); }
void Program::SaveSettings(const std::string& path) { WriteSettings(cx_, path); }

// Fetching, uploading, minimising and restoring also need the desktop; opening a source file does
// not.
void Program::GetAsmCode() { owlet::GetAsmCode(cx_, desktop_); }
void Program::UploadCode() { owlet::UploadCode(cx_, desktop_); }
void Program::OpenSourceFile() { owlet::OpenSourceFile(cx_); }
void Program::MainMinimised() { owlet::MainMinimised(cx_, desktop_); }
void Program::MainRestored() { owlet::MainRestored(cx_, desktop_); }

void Program::BuildMainWindow() { owlet::BuildMainWindow(cx_); }
void Program::FinishMenus() { owlet::FinishMenus(cx_); }
void Program::FitListing() { owlet::FitListing(cx_); }
void Program::FontSize(int points) { owlet::FontSize(cx_, points); }
void Program::ViewersOnTop() { owlet::ViewersOnTop(cx_); }
void Program::AutoMode() { owlet::AutoMode(cx_); }
void Program::UsersManual() { owlet::UsersManual(cx_); }
void Program::Website() { owlet::Website(cx_); }

}  // namespace owlet
