#pragma once
// The source scanner: turns a Spin source file into the listing's rows and
// tells, for each row that starts a piece of cog memory, its cog address
// (LineMap, AddrCount). It recognises a handful of keywords by plain
// substring tests and counts longs; it never evaluates expressions.

#include <string>

#include "core/context.h"
#include "core/listing_model.h"

namespace owlet {

void ScanSource(Context& cx, Listing& listing, const std::string& path);

}  // namespace owlet
