#pragma once
// The listing as the program wires it: the rows of the main window's list,
// the core's operations on them, and the listing's commands and control
// event for the dispatch table.

#include "core/command_table.h"
#include "core/context.h"
#include "core/listing_model.h"

namespace owlet {

class ListingComponent : public ListingMarks {
public:
  // cx may still be under construction; it is used from the first call on.
  ListingComponent(Context& cx, Listing& rows) : cx_(cx), rows_(rows) {}

  void ScanSource(const std::string& path, const std::string& ideTitle) override;
  void SetFirstColumnBackgrounds(uint32_t colour) override;
  void HighlightPcRow(int32_t address) override;
  void ClearPcRow(int32_t address) override;
  void EnsureRowVisible(int32_t row) override;
  void RefreshCodeColumn() override;
  void CheckCodes() override;
  bool RowChecked(int32_t row) override;
  uint32_t FirstColumnTextColour(int32_t row) override;

  // Set Address, the three breakpoint commands, Run to Cursor and the
  // list's own event.
  void AddCommands(CommandTable& table);

private:
  Context& cx_;
  Listing& rows_;
};

}  // namespace owlet
