// SPDX-License-Identifier: GPL-3.0-or-later
// cosim_sweep: compares the virtual chip with the Verilog model on many seeded
// random programs, clock by clock, on every core; prints each program that
// differs with its first difference, and what was compared. A program's
// known difference (known_differences.h) is told apart.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/system/cosim/cosim.h"
#include "tests/system/cosim/known_differences.h"
#include "tests/system/cosim/polling_program.h"
#include "tests/system/cosim/random_program.h"

namespace {

constexpr const char* kUsage =
    "usage: cosim_sweep [--jobs N] [--polling] SEEDS [FIRST]\n"
    "Runs the random programs of seeds FIRST .. FIRST+SEEDS-1 (FIRST defaults to 1001,\n"
    "past the seeds the tests run) in the virtual chip and in the chip's Verilog, compares\n"
    "them clock by clock, and prints every seed whose chips differ with the first clock\n"
    "and the first difference. A seed whose known difference shows, at its clock, is\n"
    "printed as such; one that no longer shows it counts as differing. Exits 1 when any\n"
    "differ, 2 on bad arguments.\n"
    "  --jobs N   programs compared at once (default: one per core)\n"
    "  --polling  the programs of cogs that poll hub RAM (polling_program.h) in place of\n"
    "             the random ones\n";

// Writes value only on success, so a rejected argument leaves the caller's default alone. strtoull
// stops at the first character it can't use: "12x" leaves end on the x and "" leaves end at text,
// and both are refused. The check for '-' is needed because strtoull takes "-1" and wraps it to
// the largest value.
bool ParseCount(const char* text, uint64_t& value) {
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-') return false;
  value = parsed;
  return true;
}

// Returns the exit status for bad arguments, so main can print the reason and leave in one
// statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "cosim_sweep: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // hardware_concurrency() may return 0 when the core count is unknown; the maximum keeps at least
  // one worker.
  uint64_t jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<uint64_t> numbers;
  bool polling = false;
  for (int k = 1; k < argc; ++k) {
    std::string arg = argv[k];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("cosim_sweep %s\n", OWLET_VERSION);
      return 0;
    }
    if (arg == "--polling") {
      polling = true;
      continue;
    }
    if (arg == "--jobs") {
      // The bound is tested before ++k steps onto the count, so a trailing --jobs never reads past
      // argv. Zero is refused because it would start no worker, and the sweep would end with
      // nothing compared.
      if (k + 1 >= argc || !ParseCount(argv[++k], jobs) || jobs == 0) return Fail("--jobs needs a count of 1 or more");
      continue;
    }
    uint64_t n = 0;
    if (!ParseCount(argv[k], n)) return Fail("not a number: " + arg);
    numbers.push_back(n);
  }
  if (numbers.empty() || numbers.size() > 2) return Fail("give the number of seeds, and the first one if you like");
  uint64_t count = numbers[0];
  uint64_t first = numbers.size() > 1 ? numbers[1] : 1001;

  // Index of the next program to hand out, shared by the workers.
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> clocks{0};
  std::atomic<uint64_t> differing{0};
  std::atomic<uint64_t> known{0};
  std::mutex output;
  auto start = std::chrono::steady_clock::now();
  auto work = [&] {
    // The atomic increment gives each index to one worker, and whoever finishes first takes the
    // next. With count 3 and two workers, 0, 1 and 2 are run, and drawing 3 and 4 ends the two
    // loops.
    for (uint64_t k = next++; k < count; k = next++) {
      owlet::cosim::CosimProgram program =
          polling ? owlet::cosim::PollingProgram(first + k) : owlet::cosim::RandomProgram(first + k);
      owlet::cosim::CosimResult result = owlet::cosim::Cosimulate(program, owlet::cosim::Granularity::kEveryClock);
      // A program that differs adds just the clocks before its first difference.
      clocks += result.agree ? program.clocks : result.clock;
      // Looked up even when the chips agree, so that an entry that no longer holds is noticed.
      const owlet::cosim::KnownDifference* expected = owlet::cosim::KnownDifferenceFor(program.name);
      if (result.agree && !expected) continue;
      auto seed = static_cast<unsigned long long>(first + k);
      // Held through the flush, so lines from different workers don't mix.
      std::lock_guard<std::mutex> lock(output);
      // The clock must match too: with a known difference at clock 500, one at clock 400 falls
      // through to the last branch and counts as differing.
      if (expected && !result.agree && result.clock == expected->clock) {
        ++known;
        std::printf("seed %llu: the known difference from clock %llu on: %s (%s)\n", seed,
                    static_cast<unsigned long long>(result.clock), result.difference.c_str(), expected->why);
      } else if (result.agree) {
        // Agreement gets here only with a known difference on record, since the continue above
        // took the rest.
        ++differing;
        std::printf("seed %llu: the chips agree now: remove it from the known differences\n", seed);
      } else {
        ++differing;
        std::printf("seed %llu: the chips differ from clock %llu on: %s\n", seed,
                    static_cast<unsigned long long>(result.clock), result.difference.c_str());
      }
      // Shows each finding during a long sweep, even when stdout is a pipe or a file.
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> workers;
  // No more threads than programs: 8 jobs for 3 seeds start 3.
  for (uint64_t j = 0; j < std::min(jobs, count); ++j) workers.emplace_back(work);
  // The workers use main's locals by reference, so they must end before the totals are read and
  // main returns.
  for (auto& w : workers) w.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%llu programs (seeds %llu-%llu), %llu clocks compared clock by clock, %llu differ, %llu with their known "
      "difference; %.1f s\n",
      static_cast<unsigned long long>(count), static_cast<unsigned long long>(first),
      static_cast<unsigned long long>(first + count - 1), static_cast<unsigned long long>(clocks.load()),
      static_cast<unsigned long long>(differing.load()), static_cast<unsigned long long>(known.load()), seconds);
  // Known differences at their recorded clock leave the exit status at 0.
  return differing ? 1 : 0;
}
