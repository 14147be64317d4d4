#pragma once
// The listing as the program wires it: the real scanner and listing
// operations on one listing, behind the recorder.

#include "core/listing_model.h"
#include "tests/support/recording_components.h"

namespace owlet::testing {

struct ListingComponents : RecordingComponents {
  Listing listing;
};

}  // namespace owlet::testing
