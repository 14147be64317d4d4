// The listing's self-check: each row's code against what the chip holds at
// its address, with the assembler's codes of the source as the judge. Rows
// the program changes by itself as it runs are not faults.

#include "listing/code_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "p8x32a/byte_order.h"
#include "core/kernel_link.h"
#include "core/load_program.h"
#include "toolchain/build/assemble_file.h"
#include "toolchain/pasm/pasm.h"
#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Source;
using testing::WriteTemp;

const std::vector<std::string> kKernelLongs = {
    "              org     0",
    "owlet         long    0, 0, 0, 0, 0, 0   ' the kernel's twelve longs",
    "              long    0, 0, 0, 0, 0, 0",
};

// One row of each kind: instructions, a MOVS target, a RET a CALL patches,
// data the code reads, data it writes, a table, a res area.
std::string Program() {
  std::vector<std::string> lines = {"CON", "  LED = 16", "DAT"};
  lines.insert(lines.end(), kKernelLongs.begin(), kKernelLongs.end());
  for (const char* line : {
           "start         mov     dira, mask",
           "loop          movs    fetch, #table",
           "fetch         mov     value, 0-0",
           "              add     time, delay",
           "              call    #blink",
           "              jmp     #loop",
           "blink         xor     outa, mask",
           "blink_ret     ret",
           "mask          long    |< LED",
           "delay         long    1000",
           "time          long    0",
           "value         long    0",
           "table         long    1, 2, 3",
           "buffer        res     4",
       }) {
    lines.emplace_back(line);
  }
  return Source(lines);
}

// The cog of a chip that runs the source: its longs as the cog loads them.
struct Chip {
  explicit Chip(const std::string& source) {
    path = WriteTemp("self_check.spin", source);
    const pasm::Program code = pasm::Assemble(source);
    for (int a = 0; a < kCogLongs; ++a) {
      const size_t at = code.firstOrgOffset + 4 * static_cast<size_t>(a);
      if (at + 4 <= code.image.size()) st.CogImage[a] = p8x32a::LittleEndianLong(code.image.data() + at);
    }
    st.CleanImage = st.CogImage;
  }

  // The address of the row whose line starts with text.
  int32_t Address(const std::string& text) const {
    for (int32_t a = 0; a < kCogLongs; ++a) {
      const ListingRow* row = RowAt(listing, st.LineMap[a]);
      if (st.LineMap[a] != 0 && row->LineText.rfind(text, 0) == 0) return a;
    }
    ADD_FAILURE() << "no row " << text;
    return 0;
  }

  CodeCheck Check(bool chipCodes = true) {
    ScanFile(st, listing, path, "");
    return CheckListingCodes(st, listing, path, chipCodes);
  }

  std::vector<std::string> Marked() const {
    std::vector<std::string> marked;
    for (const ListingRow& row : listing.Rows) {
      if (row.TextColour[1] == kColourDiffers) marked.push_back(row.LineText.substr(0, row.LineText.find(' ')));
    }
    return marked;
  }

  DebugState st;
  Listing listing;
  std::string path;
};

struct Case {
  const char* name;
  std::function<void(Chip&)> change;  // what the chip holds apart from the source
  std::vector<std::string> marked;    // the rows marked, by their label
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"TheSameProgram", [](Chip&) {}, {}},
    {"AnInstructionOfAnotherProgram", [](Chip& c) { c.st.CogImage[c.Address("start")] ^= 1; }, {"start"}},
    {"TwoInstructions",
     [](Chip& c) {
       c.st.CogImage[c.Address("loop")] = 0;
       c.st.CogImage[c.Address("blink ")] = 0;
     },
     {"loop", "blink"}},
    {"DataTheCodeOnlyReads", [](Chip& c) { c.st.CogImage[c.Address("delay")] = 2000; }, {"delay"}},
    {"TheFirstLongOfATable", [](Chip& c) { c.st.CogImage[c.Address("table")] = 9; }, {"table"}},
    {"DataTheCodeWrites", [](Chip& c) { c.st.CogImage[c.Address("time")] = 12345; }, {}},
    {"TheMovsTarget", [](Chip& c) { c.st.CogImage[c.Address("fetch")] |= 0x1FF; }, {}},
    {"TheRetTheCallPatched", [](Chip& c) { c.st.CogImage[c.Address("blink_ret")] += 17; }, {}},
    {"TheResArea", [](Chip& c) { c.st.CogImage[c.Address("buffer")] = 0xDEADBEEF; }, {}},
    {"TheKernelsLongs", [](Chip& c) { c.st.CogImage[3] = 0x12345678; c.st.CogImage[9] = 99; }, {}},
    {"APlantedBreakpoint",
     [](Chip& c) { c.st.CogImage[c.Address("start")] = BREAK_INSTRUCTION; }, {}},
    {"ABreakpointOverAnotherInstruction",
     [](Chip& c) {
       c.st.CogImage[c.Address("start")] = BREAK_INSTRUCTION;
       c.st.CleanImage[c.Address("start")] = 0;
     },
     {"start"}},
};

class CodeCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(CodeCheckCases, MarksTheRowsWhoseCodeTheChipDoesNotHold) {
  Chip chip(Program());
  chip.Check();  // the scan gives the addresses the cases change
  GetParam().change(chip);
  const CodeCheck check = chip.Check();
  EXPECT_TRUE(check.errors.empty());
  EXPECT_EQ(chip.Marked(), GetParam().marked);
  EXPECT_EQ(check.differing, static_cast<int>(GetParam().marked.size()));
  // start, loop, add, call, jmp, blink, mask, delay, table; not fetch,
  // blink_ret, time, value, buffer or the kernel's longs.
  EXPECT_EQ(check.compared, 9);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodeCheckCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CodeCheck, CodesThatAreNotTheChipsAreNotCompared) {
  Chip chip(Program());
  chip.st.CogImage.fill(0);
  const CodeCheck check = chip.Check(false);
  EXPECT_EQ(check.compared, 0);
  EXPECT_TRUE(chip.Marked().empty());
}

TEST(CodeCheck, ALaterCheckTakesTheOldMarksOff) {
  Chip chip(Program());
  chip.Check();
  chip.st.CogImage[chip.Address("start")] = 0;
  ASSERT_EQ(chip.Check().differing, 1);
  chip.st.CogImage = chip.st.CleanImage;
  CheckListingCodes(chip.st, chip.listing, chip.path, true);
  EXPECT_TRUE(chip.Marked().empty());
}

// An instruction that writes through a destination the code patches may
// write any data row: none is compared, the instructions still are.
TEST(CodeCheck, APatchedDestinationLeavesEveryDataRowUncompared) {
  std::vector<std::string> lines = {"DAT"};
  lines.insert(lines.end(), kKernelLongs.begin(), kKernelLongs.end());
  for (const char* line : {"start         movd    store, #buffer", "store         mov     0-0, value",
                           "              jmp     #start", "value         long    5", "buffer        long    0"}) {
    lines.emplace_back(line);
  }
  Chip chip(Source(lines));
  chip.Check();
  chip.st.CogImage[chip.Address("value")] = 6;
  chip.st.CogImage[chip.Address("buffer")] = 5;
  chip.st.CogImage[chip.Address("              jmp")] = 0;
  const CodeCheck check = chip.Check();
  EXPECT_EQ(check.compared, 2);  // start and the jmp; store is the MOVD's target
  EXPECT_EQ(check.differing, 1);
}

TEST(CodeCheck, WhatTheAssemblerRefusesIsListedWithItsLinesAndNothingIsMarked) {
  std::vector<std::string> lines = {"DAT"};
  lines.insert(lines.end(), kKernelLongs.begin(), kKernelLongs.end());
  for (const char* line : {"start         add     count, #600", "              jmp     #nowhere", "count         long    0"}) {
    lines.emplace_back(line);
  }
  Chip chip(Source(lines));
  const CodeCheck check = chip.Check();
  ASSERT_EQ(check.errors.size(), 2u);
  EXPECT_EQ(check.errors[0].rfind("self_check.spin:5: ", 0), 0u) << check.errors[0];
  EXPECT_NE(check.errors[0].find("0..511"), std::string::npos) << check.errors[0];
  EXPECT_EQ(check.errors[1].rfind("self_check.spin:6: ", 0), 0u) << check.errors[1];
  EXPECT_NE(check.errors[1].find("nowhere"), std::string::npos) << check.errors[1];
  EXPECT_EQ(check.compared, 0);
  EXPECT_GT(chip.listing.Rows.size(), 4u);
}

// The constants of the OBJ children are not known here: such a source is
// neither refused nor compared.
TEST(CodeCheck, ASourceThatNeedsAnotherObjectsConstantIsNotChecked) {
  std::vector<std::string> lines = {"OBJ", "  uart : \"serial\"", "CON", "  BAUD = uart#BAUD", "DAT"};
  lines.insert(lines.end(), kKernelLongs.begin(), kKernelLongs.end());
  lines.emplace_back("start         mov     rate, #BAUD");
  lines.emplace_back("rate          long    0");
  const std::string path = WriteTemp("uses_uart.spin", Source(lines));
  DebugState st;
  Listing listing;
  ScanFile(st, listing, path, "");
  st.CogImage.fill(0xFFFFFFFF);
  const CodeCheck check = CheckListingCodes(st, listing, path, true);
  EXPECT_TRUE(check.errors.empty());
  EXPECT_EQ(check.compared, 0);
}

// A whole program's top object, as a board runs it: OBJ children and
// methods before its DAT, which holds @labels (counted from the object's
// start, past its method table) and a file's bytes found beside the source.
TEST(CodeCheck, AWholeProgramsDatIsCheckedWhereItsObjectPlacesIt) {
  std::vector<std::string> lines = {"OBJ", "  kernel : \"owlet_kernel\"", "PUB main", "  kernel.start(@start, 0)",
                                    "DAT"};
  lines.insert(lines.end(), kKernelLongs.begin(), kKernelLongs.end());
  for (const char* line : {"start         mov     dira, table", "              jmp     #start",
                           "table         long    @start, @table", "blob          file    \"blob.dat\""}) {
    lines.emplace_back(line);
  }
  const std::string path = WriteTemp("whole_program.spin", Source(lines));
  WriteTemp("blob.dat", std::string("\x11\x22\x33\x44", 4));
  // The chip holds the DAT as the toolchain builds it into the object.
  pasm::Program built;
  std::string error;
  ASSERT_TRUE(build::AssembleFile("test", path, built, error)) << error;
  DebugState st;
  for (int a = 0; a < kCogLongs; ++a) {
    const size_t at = built.firstOrgOffset + 4 * static_cast<size_t>(a);
    if (at + 4 <= built.image.size()) st.CogImage[a] = p8x32a::LittleEndianLong(built.image.data() + at);
  }
  Listing listing;
  ScanFile(st, listing, path, "");
  const CodeCheck check = CheckListingCodes(st, listing, path, true);
  EXPECT_TRUE(check.errors.empty()) << check.errors.front();
  EXPECT_EQ(check.compared, 4);  // the two instructions, the table's first long, the file's
  EXPECT_EQ(check.differing, 0);
}

TEST(CodeCheck, DifferingTextSaysHowManyAndWhatToDo) {
  EXPECT_EQ(DifferingText(3),
            "the chip runs other code than this source: 3 rows differ; Upload code (F11) or open the source it runs");
  EXPECT_EQ(DifferingText(1),
            "the chip runs other code than this source: 1 row differs; Upload code (F11) or open the source it runs");
}

// The check as a load runs it: the assembler's first message in status
// field 1, all of them in a box, and the listing still there.
TEST(CodeCheck, ALoadOfARefusedSourceShowsItsFirstMessageAndListsThemAll) {
  testing::TestProgram p;
  Listing listing;
  testing::RecordingComponents components;
  Context cx{p.st(), p.ui, p.clock, p.ports, p.menu, components};
  components.WireListing(cx, listing);
  std::vector<std::string> lines = {"DAT"};
  lines.insert(lines.end(), kKernelLongs.begin(), kKernelLongs.end());
  lines.emplace_back("start         add     count, #600");
  lines.emplace_back("count         long    0");
  p.st().SourcePath = WriteTemp("refused.spin", Source(lines));
  LoadProgram(cx);
  EXPECT_EQ(p.ui.status[1].rfind("refused.spin:5: ", 0), 0u) << p.ui.status[1];
  ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(p.ui.messageBoxes[0].first, "Error");
  EXPECT_EQ(p.ui.messageBoxes[0].second, "The assembler refuses refused.spin:\n" + p.ui.status[1]);
  EXPECT_EQ(listing.Rows.size(), 5u);
}

}  // namespace
}  // namespace owlet
