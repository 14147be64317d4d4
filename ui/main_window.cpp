#include "ui/main_window.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ui/menu_table.h"

namespace owlet {

void BuildMainWindow(Context& cx) {
  SetBuiltLabels(cx.menu);
  cx.ui.BuildMainWindow();
  cx.ui.SetTitle(WindowId::Main, "OWLET");
  cx.ui.SetGeometry(WindowId::Main, kMainWindowBuilt);
  cx.ui.SetStatusText(1, "Message");
  cx.ui.PlaceListing(kListingLeft, kListingTop, kListingBuiltWidth, kListingBuiltHeight);
  cx.ui.SetListingFont(cx.st.ListingFont);
  cx.ui.ShowMainWindow();
}

void FinishMenus(Context& cx) {
  FinishLabels(cx.menu);
  cx.ui.RegisterShortcuts();
}

void FitListing(Context& cx) {
  const Geometry main = cx.ui.GetGeometry(WindowId::Main);
  cx.ui.PlaceListing(kListingLeft, kListingTop, std::max(0, GeometryMinus(main.Width, 11)),
                     std::max(0, GeometryMinus(main.Height, 52)));
}

// The marks follow from points alone, so choosing one size clears the others.
void FontSize(Context& cx, int points) {
  cx.st.ListingFont = Font{"Parallax", points};
  cx.ui.SetListingFont(cx.st.ListingFont);
  cx.menu.SetChecked(MenuId::FontSize10, points == 10);
  cx.menu.SetChecked(MenuId::FontSize12, points == 12);
  cx.menu.SetChecked(MenuId::FontSize14, points == 14);
}

void ViewersOnTop(Context& cx) {
  const bool on = !cx.menu.Checked(MenuId::ViewersOnTop);
  cx.menu.SetChecked(MenuId::ViewersOnTop, on);
  for (const ToolWindow& t : kToolWindows) {
    // Closed windows are passed over; one opened later has to read the mark itself, as the pin
    // viewer's test expects.
    if (cx.ui.IsOpen(t.id)) cx.ui.SetTopmost(t.id, on);
  }
}

void AutoMode(Context& cx) {
  cx.menu.SetChecked(MenuId::AutoMode, !cx.menu.Checked(MenuId::AutoMode));
}

void UsersManual(Context& cx) {
  const std::string path = cx.st.ProgramDir + kManualFile;
  std::error_code ec;
  const bool present = std::filesystem::is_regular_file(path, ec) &&
                       std::filesystem::file_size(path, ec) > 0 && !ec;
  if (present) {
    cx.ui.OpenWithDesktop(path);
    return;
  }
  // The manual is looked for in the current folder only: say which one.
  const std::string folder = std::filesystem::current_path(ec).string();
  const std::string tried = "looked in " + folder +
                            ": start owlet in the folder that holds the manual (the build makes it in its"
                            " build folder), or link it into this one";
  cx.ui.SetStatusText(1, tried);
  cx.ui.MessageBox("Error", std::string(kManualFile) + " - not found!\n" + tried);
}

void Website(Context& cx) { cx.ui.OpenWithDesktop(kWebsiteAddress); }

}  // namespace owlet
