#include "tests/support/recording_components.h"

#include "listing/listing_component.h"
#include "text/number_text.h"
#include "text/text_ops.h"

namespace owlet::testing {

std::string WindowName(WindowId window) {
  switch (window) {
    case WindowId::Main: return "Main";
    case WindowId::CogViewer: return "CogViewer";
    case WindowId::HubViewer: return "HubViewer";
    case WindowId::PinWindow: return "PinWindow";
    case WindowId::Terminal: return "Terminal";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler that warns
  // about unhandled enumerators points here when WindowId grows.
  return "?";
}

// The handlers set here capture this, so they may run only while this object lives.
RecordingComponents::RecordingComponents() {
  AddCoreCommands(commands);
  // Every other command is recorded by the name of the handler it reaches.
  const std::pair<MenuId, const char*> items[] = {
      {MenuId::GetAsmCode, "GetAsmCode"},
      {MenuId::UploadCode, "UploadCode"},
      {MenuId::UploadToEeprom, "UploadToEeprom"},
      {MenuId::OpenSourceFile, "OpenSourceFile"},
      {MenuId::FontSize10, "FontSize 10"},
      {MenuId::FontSize12, "FontSize 12"},
      {MenuId::FontSize14, "FontSize 14"},
      {MenuId::SetAddress, "SetAddress"},
      {MenuId::ToggleBreakpoint, "ToggleBreakpoint"},
      {MenuId::ToggleWatchpoint, "ToggleWatchpoint"},
      {MenuId::ClearAllBreakpoints, "ClearAllBreakpoints"},
      {MenuId::RunToCursor, "RunToCursor"},
      {MenuId::ViewersOnTop, "ViewersOnTop"},
      {MenuId::AutoMode, "AutoMode"},
      {MenuId::UsersManual, "UsersManual"},
      {MenuId::About, "ShowAbout"},
      {MenuId::Website, "Website"},
  };
  for (const auto& [item, name] : items) {
    commands.Set(item, [this, name = std::string(name)](Context&) { calls.push_back(name); });
  }
  // The window commands go through Open, so a menu choice and a direct call leave the same line:
  // ShowPinViewer records "Open PinWindow".
  commands.Set(MenuId::ShowCogViewer, [this](Context&) { Open(WindowId::CogViewer); });
  commands.Set(MenuId::ShowHubViewer, [this](Context&) { Open(WindowId::HubViewer); });
  commands.Set(MenuId::ShowPinViewer, [this](Context&) { Open(WindowId::PinWindow); });
  commands.Set(MenuId::ShowTerminal, [this](Context&) { Open(WindowId::Terminal); });
  const std::pair<ControlId, const char*> controls[] = {
      {ControlId::Listing, "ListingEvent"},      {ControlId::CogList, "CogListEvent"},
      {ControlId::CogUpdate, "CogUpdate"},       {ControlId::CogValueField, "CogValueFocus"},
      {ControlId::HubUpdate, "HubUpdate"},       {ControlId::HubFormat, "HubFormatEvent"},
      {ControlId::HubAddress, "HubAddressEvent"}, {ControlId::HubPrevious, "HubPreviousPage"},
      {ControlId::HubNext, "HubNextPage"},       {ControlId::TerminalClear, "ClearTerminal"},
  };
  for (const auto& [control, name] : controls) {
    commands.Set(control, [this, name = std::string(name)](Context&) { calls.push_back(name); });
  }
}

// Defined here, where ListingComponent is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
RecordingComponents::~RecordingComponents() = default;

// Until this runs, listing_ is null and the listing calls are only recorded. A second call
// destroys the former component.
void RecordingComponents::WireListing(Context& cx, Listing& rows) {
  listing_ = std::make_unique<ListingComponent>(cx, rows);
  listing_->AddCommands(commands);
}

// The line holds the path alone; ideTitle reaches the real listing but cannot be checked through
// calls.
void RecordingComponents::ScanSource(const std::string& path, const std::string& ideTitle) {
  calls.push_back("ScanSource " + path);
  if (listing_) listing_->ScanSource(path, ideTitle);
}

void RecordingComponents::SetFirstColumnBackgrounds(uint32_t colour) {
  calls.push_back("SetFirstColumnBackgrounds " + Hex(colour, 6));
  if (listing_) listing_->SetFirstColumnBackgrounds(colour);
}

// The address is written in decimal, so 0x10 gives "HighlightPcRow 16". The line is added before
// forwarding, so it precedes whatever the listing records in turn.
void RecordingComponents::HighlightPcRow(int32_t address) {
  calls.push_back("HighlightPcRow " + std::to_string(address));
  if (listing_) listing_->HighlightPcRow(address);
}

void RecordingComponents::ClearPcRow(int32_t address) {
  calls.push_back("ClearPcRow " + std::to_string(address));
  if (listing_) listing_->ClearPcRow(address);
}

void RecordingComponents::EnsureRowVisible(int32_t row) {
  calls.push_back("EnsureRowVisible " + std::to_string(row));
  if (listing_) listing_->EnsureRowVisible(row);
}

void RecordingComponents::RefreshCodeColumn() {
  calls.push_back("RefreshCodeColumn");
  if (listing_) listing_->RefreshCodeColumn();
}

void RecordingComponents::CheckCodes() {
  calls.push_back("CheckCodes");
  if (listing_) listing_->CheckCodes();
}

// Once a listing is wired, checkedRows is ignored. Without one, a row missing from the table
// counts as unchecked, and find keeps the query from adding it.
bool RecordingComponents::RowChecked(int32_t row) {
  if (listing_) return listing_->RowChecked(row);
  auto it = checkedRows.find(row);
  return it != checkedRows.end() && it->second;
}

// Without a wired listing, a missing row answers 0, the same as a row stored with colour 0.
uint32_t RecordingComponents::FirstColumnTextColour(int32_t row) {
  if (listing_) return listing_->FirstColumnTextColour(row);
  auto it = textColours.find(row);
  return it == textColours.end() ? 0 : it->second;
}

void RecordingComponents::Open(WindowId window) { calls.push_back("Open " + WindowName(window)); }

void RecordingComponents::LayOut(WindowId window) { calls.push_back("LayOut " + WindowName(window)); }

// An unknown window gives an empty title, the same answer as a window stored with an empty one.
std::string RecordingComponents::WindowTitle(uint64_t window) {
  auto it = windowTitles.find(window);
  return it == windowTitles.end() ? std::string() : Left(it->second, kMaxTitleChars);
}

void RecordingComponents::DrawPins(uint32_t states) { calls.push_back("DrawPins " + Hex(states, 8)); }

}  // namespace owlet::testing
