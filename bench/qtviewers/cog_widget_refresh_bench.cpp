// How long the COG RAM viewer takes to show a refresh of its 512 rows: the
// model's refresh and then the widget's, as after every break and every
// Update, on Qt's offscreen platform. The goal is under 2 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <string>

#include "bench/viewers/full_listing.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_program.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "viewers/cog_viewer.h"

namespace owlet {
namespace {

using testing::TestProgram;


// paint: also repaint the list's visible rows at once, as the screen shows them.
void RefreshModelAndWidget(benchmark::State& state, bool paint) {
  testing::TestApp();
  TestProgram p;
  const Listing listing = FullListing(p);
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, listing);
  CogViewerWidget widget(viewer, {});
  widget.resize(381, 316);
  widget.show();
  QCoreApplication::processEvents();
  viewer.SelectedRow = 40;
  uint32_t round = 0;
  for (auto _ : state) {
    ChangeHalfTheCog(p, ++round);
    RefreshCogViewer(p.cx, viewer, listing);
    widget.ModelChanged();
    if (paint) widget.List()->viewport()->repaint();
  }
}

void BM_CogRefreshModelAndWidget(benchmark::State& state) { RefreshModelAndWidget(state, false); }
BENCHMARK(BM_CogRefreshModelAndWidget)->Unit(benchmark::kMicrosecond);

void BM_CogRefreshModelWidgetAndPaint(benchmark::State& state) { RefreshModelAndWidget(state, true); }
BENCHMARK(BM_CogRefreshModelWidgetAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace owlet
