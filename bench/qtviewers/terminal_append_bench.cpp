// How long the Terminal window takes to show one more line of a program's
// text when it already holds a full store of it (the oldest line going at
// each new one), on Qt's offscreen platform: what every poll of a program
// that prints without pause costs the window.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <string>

#include "tests/support/qt_app.h"
#include "ui/qt/viewers/terminal_widget.h"
#include "viewers/terminal.h"

namespace owlet {
namespace {

void BM_TerminalAppendToAFullWindow(benchmark::State& state) {
  testing::TestApp();
  Terminal model;
  const std::string line = "n=" + std::string(60, '7') + "\r";
  while (model.Start == 0) AppendTerminalText(model, line);
  TerminalWidget widget(model, {});
  widget.resize(400, 300);
  widget.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    AppendTerminalText(model, line);
    widget.ModelChanged();
  }
}
BENCHMARK(BM_TerminalAppendToAFullWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace owlet
