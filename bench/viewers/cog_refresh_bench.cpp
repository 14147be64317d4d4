// How long a refresh of the COG RAM viewer's 512 rows takes: the work done
// after every break and every Update, while the user waits.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/viewers/full_listing.h"
#include "tests/support/test_program.h"
#include "viewers/cog_viewer.h"
#include "viewers/hub_viewer.h"

namespace owlet {
namespace {

using testing::TestProgram;


void BM_RefreshCogViewer(benchmark::State& state) {
  TestProgram p;
  const Listing listing = FullListing(p);
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, listing);
  viewer.SelectedRow = 40;
  uint32_t round = 0;
  for (auto _ : state) {
    ChangeHalfTheCog(p, ++round);
    RefreshCogViewer(p.cx, viewer, listing);
    benchmark::DoNotOptimize(viewer.Rows.data());
  }
}
BENCHMARK(BM_RefreshCogViewer)->Unit(benchmark::kMicrosecond);

void BM_FillHubViewer(benchmark::State& state) {
  TestProgram p;
  for (size_t k = 0; k < kHubPageBytes; ++k) p.st().HubPage[k] = static_cast<uint8_t>(k * 7);
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);
  int format = 0;
  for (auto _ : state) {
    viewer.Format = format++ % 4;
    FillHubViewer(p.cx, viewer);
    benchmark::DoNotOptimize(viewer.Rows.data());
  }
}
BENCHMARK(BM_FillHubViewer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace owlet
