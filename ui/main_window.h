#pragma once
// The main window's own logic: building it, finishing its menus, fitting the
// listing, and the small commands of its menus (font sizes, viewers on top,
// Auto Mode, the user's manual, the web page).

#include "core/context.h"

namespace owlet {

// The built-in place of the listing in the main window.
constexpr int kListingLeft = 5;
constexpr int kListingTop = 5;
constexpr int kListingBuiltWidth = 650;
constexpr int kListingBuiltHeight = 470;

// The maker's web page, opened by the Website command.
inline constexpr const char* kWebsiteAddress = "https://www.parallax.com/";
inline constexpr const char* kManualFile = "OWLET User's Manual.pdf";

// Creates and shows the main window titled "OWLET" at its built-in place,
// with the menu labels as built, "Message" in status field 1 and the listing
// at its built-in size in ListingFont.
void BuildMainWindow(Context& cx);

// The labels after start-up, then the eleven shortcuts.
void FinishMenus(Context& cx);

// The listing keeps its place and gets the main window's Width - 11 and
// Height - 52, none of it below 0.
void FitListing(Context& cx);

// Font Size 10, 12, 14: the new ListingFont, given to the listing; only the
// chosen size is checked.
void FontSize(Context& cx, int points);

// Flips "Viewers always on Top" and applies it to every open tool window.
void ViewersOnTop(Context& cx);

// Flips "Auto Mode"; the IDE bridge reads the mark.
void AutoMode(Context& cx);

// Opens the manual in the current folder, or tells that it is missing.
void UsersManual(Context& cx);

void Website(Context& cx);

}  // namespace owlet
