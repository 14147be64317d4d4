/*
 * Keeps one handler per menu item and per control, in two arrays indexed by the id's number. Set
 * fills a slot, replacing what it held, and Run calls it with the context. A command does nothing
 * until its handler is set, here by AddCoreCommands for the core's own.
 */
#include "core/command_table.h"

#include "core/context.h"
#include "core/execution.h"
#include "core/kernel_link.h"
#include "core/settings_path.h"

namespace owlet {

namespace {

template <size_t N>
void RunEntry(const std::array<CommandTable::Handler, N>& entries, int index, Context& cx) {
  // Dispatch casts event numbers to ids unchecked, so the range is tested before indexing.
  if (index < 0 || index >= static_cast<int>(N)) return;
  const CommandTable::Handler& handler = entries[static_cast<size_t>(index)];
  // Calling an empty std::function throws, so a slot never set is skipped.
  if (handler) handler(cx);
}

}  // namespace

void CommandTable::Set(MenuId item, Handler handler) {
  menu_[static_cast<size_t>(item)] = std::move(handler);
}

void CommandTable::Set(ControlId control, Handler handler) {
  controls_[static_cast<size_t>(control)] = std::move(handler);
}

void CommandTable::Run(Context& cx, MenuId item) const { RunEntry(menu_, static_cast<int>(item), cx); }

void CommandTable::Run(Context& cx, ControlId control) const {
  RunEntry(controls_, static_cast<int>(control), cx);
}

void AddCoreCommands(CommandTable& table) {
  table.Set(MenuId::Quit, [](Context& cx) { cx.st.QuitFlag = true; });
  table.Set(MenuId::SaveSettings,
            [](Context& cx) { cx.components.settings.SaveSettings(SettingsPath(cx.st)); });
  table.Set(MenuId::Run, Run);
  table.Set(MenuId::Stop, Stop);
  table.Set(MenuId::Step, Step);
  table.Set(MenuId::StepOver, StepOver);
  table.Set(MenuId::ComPort, ComPort);
  table.Set(MenuId::ComOpenClose, ComOpenClose);
}

}  // namespace owlet
