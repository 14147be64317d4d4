#pragma once
// The manual's page: A4, the text in a body between the margins, and the
// footer with the title and the page number in the last twentieth of the
// space between them. The layout and the checks of the built PDF both use it.

namespace owlet::manual {

inline constexpr double kPageWidthMm = 210;
inline constexpr double kPageHeightMm = 297;
inline constexpr double kMarginLeftMm = 20;
inline constexpr double kMarginRightMm = 20;
inline constexpr double kMarginTopMm = 18;
inline constexpr double kMarginBottomMm = 14;
// The share of the space between the margins that the text may fill.
inline constexpr double kBodyShare = 0.95;

inline constexpr double kPointsPerMm = 72 / 25.4;

// The body's top and bottom edges, in points from the top of the page.
inline constexpr double BodyTopPt() { return kMarginTopMm * kPointsPerMm; }
inline constexpr double BodyBottomPt() {
  return (kMarginTopMm + kBodyShare * (kPageHeightMm - kMarginTopMm - kMarginBottomMm)) * kPointsPerMm;
}

}  // namespace owlet::manual
