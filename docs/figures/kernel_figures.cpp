/*
 * Measures the debug kernel by building small programs around its sources: sizes come from
 * assembling and compiling them, serial rates from running a debug image on a simulated board.
 * MeasureRateRanges tries the nominal rate first, then Widest steps outwards from it, asking
 * LineTakes at each step. Each trial builds a chip and board of its own, so no state passes from
 * one rate to the next.
 */
#include "docs/figures/kernel_figures.h"

#include <cmath>
#include <optional>

#include "p8x32a/byte_order.h"
#include "p8x32a/kernel_protocol.h"
#include "sim/board/board.h"
#include "toolchain/image/program_image.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/kernel_image/kernel_sources.h"
#include "toolchain/pasm/pasm.h"
#include "toolchain/spin/spin.h"

namespace owlet::figures {

namespace {

namespace kernel = p8x32a::kernel;

// The clocks the manual's table shows: the slowest the kernel allows, the
// examples' one, and a fast one.
struct Clock {
  const char* con;
  int64_t hz;
};
// hz is only reported, while con sets the clock under test, so the two must be kept in step by
// hand: 5,000,000 times 16 is 80,000,000.
constexpr Clock kClocks[] = {
    {"_clkmode = xtal1 + pll16x\n_xinfreq = 4_000_000", 64'000'000},
    {"_clkmode = xtal1 + pll16x\n_xinfreq = 5_000_000", 80'000'000},
    {"_clkmode = xtal2 + pll16x\n_xinfreq = 6_500_000", 104'000'000},
};

std::string StubDat() {
  const std::string stub(image::KernelStubSource());
  // The + 1 skips the newline before DAT. With no such line, npos + 1 wraps to 0 and the whole
  // source comes back.
  return stub.substr(stub.find("\nDAT\n") + 1);
}

uint32_t CompiledBytes(const std::string& top) {
  const spin::ObjectFinder find = [](const std::string& name, const std::string&, spin::SourceFile& file,
                                     std::string&) {
    file = {name, name + ".spin", std::string(image::KernelObjectSource())};
    return true;
  };
  const spin::Compiled compiled = spin::CompileProgram({"top", "top.spin", top}, find);
  // 0 stands for a failed compile, which MeasureKernelCost checks for.
  return compiled.ok() ? static_cast<uint32_t>(compiled.binary.size()) : 0;
}

// Carries only the low 16 bits of value, low byte first, so a long needs two packets: 0x89ABCDEF
// goes as EF CD, then AB 89.
void Packet(std::vector<uint8_t>& bytes, char letter, uint32_t value) {
  bytes.insert(bytes.end(), {kernel::kPacketStart, static_cast<uint8_t>(letter | kernel::kLetterBit),
                             static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at) { return p8x32a::LittleEndianLong(&bytes[at]); }

double Widest(const std::string& con, double step, double limit, double sign) {
  double reached = 0;
  // Half a step of slack keeps rounding in the sum from losing the last step. The first failure
  // ends the search, so a rate that works beyond a gap doesn't count. step must be above 0.
  for (double p = step; p <= limit + step / 2; p += step) {
    if (!LineTakes(con, static_cast<uint32_t>(std::lround(115200.0 * (1 + sign * p / 100))))) break;
    reached = p;
  }
  return sign * reached;
}

}  // namespace

KernelCost MeasureKernelCost() {
  const std::string code = StubDat() + "loop          jmp     #loop\n";
  KernelCost cost;
  cost.datBytes = static_cast<uint32_t>(pasm::Assemble(image::KernelObjectSource()).image.size());
  const uint32_t with = CompiledBytes("OBJ\n  kernel : \"owlet_kernel\"\n\nPUB main\n  kernel.start(@owlet, 0)\n\n" + code);
  const uint32_t without = CompiledBytes("PUB main\n  cognew(@owlet, 0)\n\n" + code);
  // The code common to both programs cancels out; imageBytes stays 0 if either compile failed.
  if (with > without && without > 0) cost.imageBytes = with - without;
  return cost;
}

// Two longs written, a breakpoint planted and the info asked for in one
// write, then the cog dump, which must show all three.
bool LineTakes(const std::string& clockCon, uint32_t baud) {
  const std::string source =
      "CON\n" + clockCon + "\n\n" + StubDat() + "start         mov     dira, #1\nloop          jmp     #loop\n";
  const pasm::Program program = pasm::Assemble(source);
  std::string error;
  const std::optional<std::vector<uint8_t>> built = image::BuildDebugImage(program, 0, error);
  if (!built) return false;
  const std::optional<image::ProgramImage> checked =
      image::CheckProgramImage(*built, image::ImageKind::kBinary, error);
  if (!checked) return false;
  sim::Chip chip;
  sim::BoardOptions options;
  options.baud = baud;
  sim::Board board(chip, *checked, options);
  // Reads the clock at each call; at 80 MHz, 2 ms is 160,000 clocks.
  const auto ms = [&](double n) { return static_cast<uint64_t>(n * static_cast<double>(chip.ClockHz()) / 1000); };
  board.RunFor(ms(2));
  std::vector<uint8_t> bytes;
  const uint32_t values[] = {0x89ABCDEF, 0x01234567};
  for (uint32_t i = 0; i < 2; ++i) {
    Packet(bytes, kernel::kLowHalf, values[i] & 0xFFFF);
    Packet(bytes, kernel::kHighHalf, values[i] >> 16);
    Packet(bytes, kernel::kWriteLong, 40 + i);
  }
  Packet(bytes, kernel::kPlantBreakpoint, 20);
  Packet(bytes, kernel::kInfo, 0);
  Packet(bytes, kernel::kDumpCog, 0);
  board.Receive(bytes.data(), static_cast<int>(bytes.size()));
  board.RunFor(ms(300));
  // One byte of room to spare, so that a reply that is too long fails the count below.
  std::vector<uint8_t> reply(kernel::kInfoBytes + kernel::kCogDumpBytes + 1);
  const int n = board.Take(reply.data(), static_cast<int>(reply.size()));
  if (n != kernel::kInfoBytes + kernel::kCogDumpBytes) return false;
  const size_t dump = kernel::kInfoBytes;
  // The dump holds four bytes per cog long, so long 40 starts 160 bytes into it.
  return LongAt(reply, 0) == 0x18 + program.firstOrgOffset && LongAt(reply, dump + 4 * 40) == values[0] &&
         LongAt(reply, dump + 4 * 41) == values[1] && LongAt(reply, dump + 4 * 20) == kernel::kBreakInstruction;
}

std::vector<RateRange> MeasureRateRanges(double stepPercent, double limitPercent) {
  std::vector<RateRange> ranges;
  for (const Clock& c : kClocks) {
    RateRange r;
    r.clockHz = c.hz;
    // If the nominal rate fails, the clock keeps its row, with both ends at 0.
    if (LineTakes(c.con, 115200)) {
      r.slowestPercent = Widest(c.con, stepPercent, limitPercent, -1);
      r.fastestPercent = Widest(c.con, stepPercent, limitPercent, +1);
    }
    ranges.push_back(r);
  }
  return ranges;
}

}  // namespace owlet::figures
