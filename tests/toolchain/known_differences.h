// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The golden cases OWLET does not yet build as the reference compiler did:
// the test expects each of them to differ (or to be refused), so it fails
// once one is mended, and its entry has to go. The table only shrinks.

#include <span>
#include <string>

namespace owlet::toolchain_test {

struct KnownDifference {
  const char* name;  // the case: "rules/NAME" or "random/SEED"
  const char* why;
};

std::span<const KnownDifference> KnownDifferences();

// The known difference of the case of that name, if it has one.
const KnownDifference* KnownDifferenceFor(const std::string& name);

}  // namespace owlet::toolchain_test
