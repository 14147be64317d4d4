/*
 * Passes the core's window notices and title queries on to the bridge's free functions, adding the
 * stored context and desktop, and enters the source commands in the dispatch table.
 */
#include "ide/ide_component.h"

#include "ide/board_upload.h"
#include "ide/ide_bridge.h"
#include "ide/open_source_file.h"

namespace owlet {

void IdeComponent::MainMinimised() { owlet::MainMinimised(cx_, desktop_); }

void IdeComponent::MainRestored() { owlet::MainRestored(cx_, desktop_); }

std::string IdeComponent::WindowTitle(uint64_t window) { return ReadWindowTitle(desktop_, window); }

void IdeComponent::AddCommands(CommandTable& table) {
  // The lambdas capture the Desktop itself through this reference, not the component, so the
  // desktop must outlive the table's use.
  Desktop& desktop = desktop_;
  table.Set(MenuId::GetAsmCode, [&desktop](Context& cx) { GetAsmCode(cx, desktop); });
  table.Set(MenuId::UploadCode, [&desktop](Context& cx) { UploadCode(cx, desktop); });
  table.Set(MenuId::OpenSourceFile, OpenSourceFile);
  table.Set(MenuId::UploadToEeprom, UploadToEeprom);
}

}  // namespace owlet
