#include "sim/cli/options.h"

#include <limits>

namespace owlet::sim::cli {

const char kUsage[] =
    "Usage: owlet-sim [options] SOURCE\n"
    "       owlet-sim [options] --image FILE\n"
    "       owlet-sim --assemble-only -o OUT SOURCE\n"
    "       owlet-sim --list SOURCE\n"
    "\n"
    "Plays a P8X32A cog with its debug kernel for the OWLET debugger: assembles\n"
    "SOURCE (the DAT section of a Spin file), places it in hub RAM and serves\n"
    "the kernel on a pseudo-terminal linked as COM<n> in the current folder.\n"
    "It reloads the program on SIGHUP or when SOURCE changes.\n"
    "\n"
    "Options (numbers in decimal or $hex):\n"
    "  --image FILE       take a raw DAT image instead of assembling a source\n"
    "  --port N           link the port as COM<N> (default 6)\n"
    "  --par ADDR         the cog's PAR register (default 0)\n"
    "  --pins MASK        external pin levels (default $F0000000: P28..P31 high)\n"
    "  --fast             run the cog as fast as possible, not in real time\n"
    "  --instant          answer without the 115200-baud line delay\n"
    "  --vcd FILE         write the pin changes as a Value Change Dump\n"
    "  --run CYCLES       headless: run that many clocks from cog address 12\n"
    "  --dump-cog FILE    after --run, write the 2048 bytes of cog RAM\n"
    "  --dump-hub FILE    after --run, write the 32768 bytes of hub RAM\n"
    "  --assemble-only    write the DAT image of SOURCE to -o OUT\n"
    "  --list             print the assembler's listing of SOURCE\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "Not exact: the unused instructions (opcodes %000100-%000111) written with wr\n"
    "or wz give 0 as their result, where the chip gives what the hub's bus holds\n"
    "from another cog's window; their C is exact.\n";

namespace {

// Decimal, or hexadecimal after "$" (also "0x").
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
  std::string digits = text;
  int base = 10;
  if (digits.rfind("$", 0) == 0) {
    digits = digits.substr(1);
    base = 16;
  } else if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
    digits = digits.substr(2);
    base = 16;
  }
  if (digits.empty()) return false;
  uint64_t v = 0;
  for (char ch : digits) {
    if (ch == '_') continue;
    int d = ch >= '0' && ch <= '9'   ? ch - '0'
            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                     : 99;
    if (d >= base) return false;
    if (v > (max - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  value = v;
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](uint64_t max, uint64_t& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseNumber(text, max, out)) {
        error = a + ": not a number in range: " + text;
        return false;
      }
      return true;
    };
    uint64_t n = 0;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--fast") o.fast = true;
    else if (a == "--instant") o.instant = true;
    else if (a == "--assemble-only") o.assembleOnly = true;
    else if (a == "--list") o.list = true;
    else if (a == "--image") { if (!value(o.imageFile)) return std::nullopt; }
    else if (a == "--vcd") { if (!value(o.vcdFile)) return std::nullopt; }
    else if (a == "--dump-cog") { if (!value(o.dumpCog)) return std::nullopt; }
    else if (a == "--dump-hub") { if (!value(o.dumpHub)) return std::nullopt; }
    else if (a == "-o") { if (!value(o.output)) return std::nullopt; }
    else if (a == "--port") {
      if (!number(9999, n)) return std::nullopt;
      if (n == 0) { error = "--port must be at least 1"; return std::nullopt; }
      o.port = static_cast<int>(n);
    } else if (a == "--par") {
      if (!number(0xFFFF, n)) return std::nullopt;
      o.par = static_cast<uint32_t>(n);
    } else if (a == "--pins") {
      if (!number(0xFFFFFFFFu, n)) return std::nullopt;
      o.pins = static_cast<uint32_t>(n);
    } else if (a == "--run") {
      if (!number(std::numeric_limits<uint64_t>::max() / 2, n)) return std::nullopt;
      o.runCycles = n;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option: " + a;
      return std::nullopt;
    } else {
      positional.push_back(a);
    }
  }
  if (o.help || o.version) return o;
  if (positional.size() > 1) {
    error = "only one SOURCE may be given";
    return std::nullopt;
  }
  if (!positional.empty()) o.source = positional[0];
  if (o.source.empty() == o.imageFile.empty()) {
    error = o.source.empty() ? "no SOURCE given" : "give either SOURCE or --image, not both";
    return std::nullopt;
  }
  if ((o.assembleOnly || o.list) && o.source.empty()) {
    error = "--assemble-only and --list need a SOURCE";
    return std::nullopt;
  }
  if (o.assembleOnly && o.list) {
    error = "--assemble-only and --list do not go together";
    return std::nullopt;
  }
  if (o.assembleOnly != !o.output.empty()) {
    error = o.assembleOnly ? "--assemble-only needs -o OUT" : "-o goes with --assemble-only";
    return std::nullopt;
  }
  if (!o.runCycles && (!o.dumpCog.empty() || !o.dumpHub.empty())) {
    error = "--dump-cog and --dump-hub go with --run";
    return std::nullopt;
  }
  return o;
}

}  // namespace owlet::sim::cli
