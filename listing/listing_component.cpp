/*
 * Connects the listing's free functions to the ListingMarks interface and to the command table.
 * Each override hands the stored rows, and the context where it is needed, to the free function of
 * the same name. The owlet:: prefix is essential there, because the bare name would find the
 * member function instead. The commands take the other way in: the table calls them directly,
 * without passing through the overrides.
 */
#include "listing/listing_component.h"

#include "listing/code_check.h"
#include "listing/listing_commands.h"
#include "listing/listing_ops.h"
#include "listing/scanner.h"

namespace owlet {

void ListingComponent::ScanSource(const std::string& path, const std::string& ideTitle) {
  owlet::ScanSource(cx_, rows_, path, ideTitle);
}
void ListingComponent::SetFirstColumnBackgrounds(uint32_t colour) {
  owlet::SetFirstColumnBackgrounds(rows_, colour);
}
void ListingComponent::HighlightPcRow(int32_t address) { owlet::HighlightPcRow(cx_, rows_, address); }
void ListingComponent::ClearPcRow(int32_t address) { owlet::ClearPcRow(cx_, rows_, address); }
void ListingComponent::EnsureRowVisible(int32_t row) { owlet::EnsureRowVisible(cx_, rows_, row); }
void ListingComponent::RefreshCodeColumn() { owlet::RefreshCodeColumn(cx_, rows_); }
void ListingComponent::CheckCodes() { owlet::CheckCodes(cx_, rows_); }
bool ListingComponent::RowChecked(int32_t row) { return owlet::RowChecked(rows_, row); }
uint32_t ListingComponent::FirstColumnTextColour(int32_t row) {
  return owlet::FirstColumnTextColour(rows_, row);
}

// The handlers capture the rows by reference and not the component, so the Listing must outlive
// the table. The context is the one passed at each call, not cx_.
void ListingComponent::AddCommands(CommandTable& table) {
  Listing& rows = rows_;
  table.Set(MenuId::SetAddress, [&rows](Context& cx) { SetAddress(cx, rows); });
  table.Set(MenuId::ToggleBreakpoint, [&rows](Context& cx) { ToggleBreakpoint(cx, rows); });
  table.Set(MenuId::ToggleWatchpoint, [&rows](Context& cx) { ToggleWatchpoint(cx, rows); });
  table.Set(MenuId::ClearAllBreakpoints, [&rows](Context& cx) { ClearAllBreakpoints(cx, rows); });
  table.Set(MenuId::RunToCursor, [&rows](Context& cx) { RunToCursor(cx, rows); });
  table.Set(ControlId::Listing, [&rows](Context& cx) { CheckMarks(cx, rows); });
}

}  // namespace owlet
