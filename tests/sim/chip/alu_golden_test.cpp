// Every executed instruction of the reference table: D and S in the
// registers the instruction names (or its literal), the flags before, and the
// destination and flags afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "p8x32a/instruction.h"

#include "tests/sim/chip/one_cog.h"

namespace owlet::sim {
namespace {

// Replays a table of instruction results on a simulated cog: LoadCases parses the rows, and the
// test runs each on a fresh OneCog, so no registers or flags carry over. Flag columns pack Z in
// bit 0 and C in bit 1.
struct Case {
  std::string op;
  uint32_t instr, d, s, flags, result, flagsOut;
};

std::vector<Case> LoadCases() {
  std::ifstream in(OWLET_FIXTURES "/sim/alu_cases.tsv");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("op\t", 0) == 0) continue;
    std::istringstream fields(line);
    Case c;
    // std::hex stays in force on the stream, so every numeric column is read as hexadecimal.
    fields >> c.op >> std::hex >> c.instr >> c.d >> c.s >> c.flags >> c.result >> c.flagsOut;
    cases.push_back(c);
  }
  return cases;
}

TEST(AluGolden, EveryRowOfTheReferenceTable) {
  std::vector<Case> cases = LoadCases();
  // An unopened file yields no rows and no error, so this count catches it; it must change with
  // the table.
  ASSERT_EQ(cases.size(), 1000u);
  for (const Case& c : cases) {
    test::OneCog one;
    Cog& cog = one.cog();
    const uint32_t dAddr = p8x32a::DestOf(c.instr);
    cog.Ram()[dAddr] = c.d;
    // An immediate's source field is the literal itself, so storing S there could overwrite D. If
    // both fields name one register, S wins.
    if (!p8x32a::HasImmediate(c.instr)) cog.Ram()[p8x32a::SourceOf(c.instr)] = c.s;
    cog.SetFlags(c.flags & 1, c.flags & 2);
    one.Execute(c.instr, 100);
    uint32_t flags = (cog.Z() ? 1u : 0u) | (cog.C() ? 2u : 0u);
    EXPECT_EQ(cog.Ram()[dAddr], c.result) << c.op << " " << std::hex << c.instr << " d=" << c.d
                                          << " s=" << c.s << " flags=" << c.flags;
    EXPECT_EQ(flags, c.flagsOut) << c.op << " " << std::hex << c.instr << " d=" << c.d
                                 << " s=" << c.s << " flags=" << c.flags;
  }
}

}  // namespace
}  // namespace owlet::sim
