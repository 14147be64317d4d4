// SPDX-License-Identifier: GPL-3.0-or-later
// random_spin: writes seeded random Spin programs, each in a folder of its
// own, for comparing the Spin compiler with the reference compiler.
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "text/option_table.h"
#include "text/whole_file.h"
#include "tests/toolchain/random_spin/random_spin_program.h"

namespace {

// Writes a run of seeded Spin programs to disk, one folder for each seed. The option table fills
// an Options through member pointers, main checks the result, and RandomSpinProgram then supplies
// the files of each seed. The exit status is 0 on success or help, 1 when a file cannot be written
// and 2 for a bad command line.
struct Options {
  std::optional<uint64_t> first;
  std::optional<uint32_t> count;
  std::string out;
  bool help = false;
};

// Holding the first seed to half the 64-bit range keeps first + count in main from wrapping round.
const owlet::OptionRow<Options> kRows[] = {
    {"--first", "SEED", "the first seed (default 1)", &Options::first, 0, UINT64_MAX / 2},
    {"--count", "N", "how many programs (default 1)", &Options::count, 1, 1'000'000},
    {"--out", "DIR", "the folder that gets a folder SEED/ for each program", &Options::out},
    {"--help", nullptr, "show this text", &Options::help, 0, 0, "-h"},
};

std::string Usage() {
  return "usage: random_spin [--first SEED] [--count N] --out DIR\n"
         "Writes the random Spin programs of seeds SEED .. SEED+N-1, each as DIR/SEED/top.spin\n"
         "with the objects and files it names beside it. A seed gives the same program\n"
         "whichever compiler built random_spin.\n" +
         owlet::OptionHelp<Options>(kRows);
}

int Fail(const std::string& message) {
  std::cerr << "random_spin: " << message << "\nTry 'random_spin --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> positional;
  std::string error;
  if (!owlet::ParseOptionTable<Options>(kRows, std::vector<std::string>(argv + 1, argv + argc), o, positional, error))
    return Fail(error);
  // Help is answered before the check for --out, so it works on its own.
  if (o.help) {
    std::cout << Usage();
    return 0;
  }
  if (!positional.empty()) return Fail("unexpected argument: " + positional[0]);
  if (o.out.empty()) return Fail("no --out DIR given");
  const uint64_t first = o.first.value_or(1);
  const uint32_t count = o.count.value_or(1);
  // With first 5 and count 3 the seeds are 5, 6 and 7.
  for (uint64_t seed = first; seed < first + count; ++seed) {
    const std::filesystem::path folder = std::filesystem::path(o.out) / std::to_string(seed);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const owlet::random_spin::ProgramFile& file : owlet::random_spin::RandomSpinProgram(seed)) {
      const std::string path = (folder / file.name).string();
      // An error from create_directories is held in ec until here, so that the message can name a
      // path; no write is then tried. The run stops at the first failure and leaves earlier
      // folders in place.
      if (ec || !owlet::ReplaceWholeFile(path, file.bytes)) {
        std::cerr << "random_spin: cannot write " << path << '\n';
        return 1;
      }
    }
  }
  return 0;
}
