#pragma once
// The source line of a listing row as the viewers read it.

#include <cstdint>
#include <string>

#include "listing/listing_model.h"

namespace owlet {

// The text of the row's "Source" column; empty for a row that does not exist.
std::string SourceLineText(const Listing& listing, int32_t row);

}  // namespace owlet
