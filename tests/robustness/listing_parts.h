#pragma once
// The listing as the program wires it: the real scanner and listing
// operations on one listing. Everything else keeps the do-nothing defaults.

#include "core/context.h"
#include "core/parts.h"
#include "core/listing_model.h"
#include "listing/listing_ops.h"
#include "listing/scanner.h"

namespace owlet::testing {

class ListingParts : public Parts {
public:
  Context* cx = nullptr;  // set once the context that holds these parts exists
  Listing listing;

  void ScanSource(const std::string& path) override { owlet::ScanSource(*cx, listing, path); }
  void SetFirstColumnBackgrounds(uint32_t colour) override {
    owlet::SetFirstColumnBackgrounds(*cx, listing, colour);
  }
  void HighlightPcRow(int32_t address) override { owlet::HighlightPcRow(*cx, listing, address); }
  void ClearPcRow(int32_t address) override { owlet::ClearPcRow(*cx, listing, address); }
  void EnsureRowVisible(int32_t row) override { owlet::EnsureRowVisible(*cx, listing, row); }
  void RefreshCodeColumn() override { owlet::RefreshCodeColumn(*cx, listing); }
  bool RowChecked(int32_t row) override { return owlet::RowChecked(listing, row); }
  uint32_t FirstColumnTextColour(int32_t row) override { return owlet::FirstColumnTextColour(listing, row); }
};

}  // namespace owlet::testing
