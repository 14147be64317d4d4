// The load sequence against the chip: after a program is in the cog, the
// debugger holds the cog as the chip does, knows where the code lies in hub
// RAM and stands at the first address of the user's code.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/instruction_class.h"
#include "core/load_program.h"
#include "tests/system/integration/debugger_on_sim.h"
#include "text/number_text.h"

namespace owlet::integration {
namespace {

class LoadSequence : public ::testing::TestWithParam<std::tuple<const char*, Far>> {};
class SelfCheck : public ::testing::TestWithParam<Far> {};

std::string ReadExample(const std::string& name) {
  std::ifstream in(std::string(OWLET_EXAMPLES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(LoadSequence, ReadsTheCogAndStandsAtTheUsersFirstAddress) {
  const auto [example, far] = GetParam();
  DebuggerOnSim d(example, far);
  const DebugState& st = d.st();
  EXPECT_NE(st.CogImage[0], 0u) << "the cog was read";
  for (int32_t a = 0; a < kUserCodeStart; ++a) {
    if (far == Far::kStandIn) {
      EXPECT_NE(st.CogImage[a], 0u) << "kernel long " << a;
    }
    if (!d.KernelScratch(a)) {
      EXPECT_EQ(st.CogImage[a], d.Chip(a)) << "kernel long " << a;
    }
  }
  for (int32_t a = kUserCodeStart; a < st.AddrCount; ++a) {
    EXPECT_EQ(st.CogImage[a], d.Loaded(a)) << "address " << a;
    if (d.program.firstOrgOffset + 4 * (a + 1) <= d.program.image.size()) {  // not a RES long
      EXPECT_EQ(st.CogImage[a], d.Assembled(a)) << "address " << a;
    }
  }
  EXPECT_EQ(st.CleanImage, st.CogImage);
  // The examples' code follows the object header at hub address $18.
  EXPECT_EQ(d.ui.status[0], "@$18 in MainRAM");
  EXPECT_EQ(d.ui.status[1], "source updated");
  EXPECT_EQ(st.CurrentPc, kUserCodeStart);
  EXPECT_EQ(st.RunState, kIdle);
  EXPECT_TRUE(d.ui.messageBoxes.empty());
  d.ExpectCodeColumnShowsChip();
  // Only the row of address 12 is coloured: no row says the codes are not
  // the chip's, and no line carries a warning.
  d.ExpectOnlyPcRowHighlighted();
  for (const ListingRow& row : d.listing().Rows) {
    EXPECT_EQ(row.Background[1], std::nullopt) << row.LineText;
    EXPECT_EQ(row.TextColour[1], std::nullopt) << "the chip holds this row's code: " << row.LineText;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, LoadSequence,
                         ::testing::Combine(::testing::Values("blink.spin", "djnz_loop.spin", "res_area.spin",
                                                              "subroutine.spin", "table.spin"),
                                            ::testing::Values(Far::kStandIn, Far::kKernel)));

// The example changed on disk but not loaded into the chip again: the rows
// whose code changed are marked and status field 1 says how many; the
// unchanged ones, and the variable the code writes, are not.
TEST_P(SelfCheck, AnExampleChangedOnDiskButNotReloadedMarksTheRowsThatDiffer) {
  DebuggerOnSim d("blink.spin", GetParam());
  std::string source = ReadExample("blink.spin");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"xor     outa, ledmask", "or      outa, ledmask"},
                                 {"20_000_000", "10_000_000"}}) {
    ASSERT_NE(source.find(from), std::string::npos) << from;
    source.replace(source.find(from), from.size(), to);
  }
  const std::filesystem::path changed = std::filesystem::path(::testing::TempDir()) /
                                        ("owlet-changed-" + std::to_string(getpid()) + "-blink.spin");
  std::ofstream(changed, std::ios::binary) << source;
  d.st().SourcePath = changed.string();
  LoadProgram(d.cx);
  std::filesystem::remove(changed);

  std::vector<std::string> marked;
  for (const ListingRow& row : d.listing().Rows) {
    if (row.TextColour[1] != kColourDiffers) continue;
    const std::string code = row.LineText.substr(0, row.LineText.find('\''));
    marked.push_back(code.substr(0, code.find_last_not_of(' ') + 1));
  }
  EXPECT_EQ(marked, (std::vector<std::string>{"loop          or      outa, ledmask",
                                              "delay         long    10_000_000"}));
  EXPECT_EQ(d.ui.status[1], "the chip runs other code than this source: 2 rows differ; "
                            "Upload code (F11) or open the source it runs");
  EXPECT_TRUE(d.ui.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Kernels, SelfCheck, ::testing::Values(Far::kStandIn, Far::kKernel), FarName);

// F2, Open SourceFile and a restore in Auto Mode load again without the IDE
// reloading the chip, so the breakpoints planted before stay in the cog.
TEST(LoadingAgain, KeepsWhatAPlantedBreakpointReplaced) {
  DebuggerOnSim d("table.spin");
  const int32_t patch = d.Address("again") + 2;  // the MOVS, checked in the source
  const int32_t fetch = d.Address("fetch");
  ASSERT_EQ(d.Break(MenuId::Run), patch);
  ASSERT_EQ(d.Chip(patch), BREAK_INSTRUCTION);

  LoadProgram(d.cx);
  EXPECT_EQ(d.st().CleanImage[patch], d.Assembled(patch));
  EXPECT_EQ(d.RowOf(patch).AddrText, Hex(static_cast<uint32_t>(patch), 3) + " " + Hex(d.Assembled(patch), 8));
  EXPECT_TRUE(d.RowOf(patch).Checked);
  d.ExpectCodeColumnShowsChip();

  // From the start the run stops at the breakpoint; the step executes the
  // MOVS in its place and goes on past it; the breakpoint stays and traps
  // again on the next pass.
  ASSERT_EQ(d.st().CurrentPc, kUserCodeStart);
  EXPECT_EQ(d.Break(MenuId::Run), patch);
  EXPECT_EQ(d.Break(MenuId::Step), patch + 1);
  EXPECT_EQ(SourceField(d.st().CogImage[fetch]), d.Address("table"));
  EXPECT_EQ(d.Chip(patch), BREAK_INSTRUCTION);
  EXPECT_EQ(d.Break(MenuId::Run), patch);
  EXPECT_EQ(d.st().CogImage[d.Address("index")], 1u);
}

}  // namespace
}  // namespace owlet::integration
