#include "ui/program.h"

#include "settings/settings_file.h"
#include "ui/main_window.h"

namespace owlet {

Program::Program(UiHost& ui, Clock& clock, SerialPortOpener& ports)
    : state_(std::make_unique<DebugState>()), cx_{*state_, ui, clock, ports, menu_, *this} {}

void Program::ReadSettings(const std::string& path) { owlet::ReadSettings(cx_, path); }
void Program::SaveSettings(const std::string& path) { WriteSettings(cx_, path); }

void Program::BuildMainWindow() { owlet::BuildMainWindow(cx_); }
void Program::FinishMenus() { owlet::FinishMenus(cx_); }
void Program::FitListing() { owlet::FitListing(cx_); }
void Program::FontSize(int points) { owlet::FontSize(cx_, points); }
void Program::ViewersOnTop() { owlet::ViewersOnTop(cx_); }
void Program::AutoMode() { owlet::AutoMode(cx_); }
void Program::UsersManual() { owlet::UsersManual(cx_); }
void Program::Website() { owlet::Website(cx_); }

}  // namespace owlet
