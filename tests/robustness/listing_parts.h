#pragma once
// The listing as the program wires it: the real scanner and listing
// operations on one listing, behind the recorder.

#include "core/listing_model.h"
#include "tests/support/recording_parts.h"

namespace owlet::testing {

struct ListingParts : RecordingParts {
  Listing listing;
};

}  // namespace owlet::testing
