#include "sim/cli/options.h"

#include <limits>
#include <string>

#include "text/option_table.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim::cli {

namespace {

// The forms listed here are enforced by the rules in CheckCombination, and the split by PROGRAM's
// name by Options::Boots, so this text has to change along with them.
constexpr char kUsageHead[] =
    "Usage: owlet-sim [options] PROGRAM\n"
    "       owlet-sim [options] --eeprom FILE [PROGRAM]\n"
    "       owlet-sim [options] --image FILE\n"
    "       owlet-sim --assemble-only -o OUT SOURCE\n"
    "       owlet-sim --list SOURCE\n"
    "\n"
    "A virtual P8X32A for the OWLET debugger. It serves the chip's serial line\n"
    "on a pseudo-terminal linked as COM<n> in the current folder, so that owlet\n"
    "started there finds it by its COM number.\n"
    "\n"
    "What PROGRAM is decides how it runs:\n"
    "  NAME.binary, NAME.eeprom  a program image for the whole chip: it goes into\n"
    "                     the board's EEPROM, and from reset the ROM's booter\n"
    "                     (cog 0 at RCFAST) listens on P31 for a loader and\n"
    "                     otherwise boots it; the port is the chip's serial line on\n"
    "                     P31 (in) and P30 (out), with the program's own debug\n"
    "                     kernel, if any; the port's DTR pulses the reset\n"
    "  no PROGRAM, with --eeprom  the whole chip boots what the EEPROM holds, or,\n"
    "                     blank, waits for a loader\n"
    "  any other name     a Spin source: its DAT section is assembled and runs in\n"
    "                     one cog with the built-in debug-kernel stand-in, which\n"
    "                     answers on the port; it is reloaded on SIGHUP or when\n"
    "                     the file changes (--image FILE: a raw DAT image instead)\n"
    "\n"
    "Options (numbers in decimal or $hex):\n";

using Row = OptionRow<Options>;

// A row ties an option to the member of Options it sets; nullptr as the argument name marks a
// switch that takes no value. The two numbers in a numeric row are its lowest and highest value,
// so --cog takes 0 to 7. That bound matters later, because WriteDumps hands the number on to
// CogDump without testing it again.
const Row kOptions[] = {
    {"--image", "FILE", "a raw DAT image for the stand-in (an image file boots)", &Options::imageFile},
    {"--port", "N", "link the port as COM<N> (default 6)", &Options::port, 1, 9999},
    {"--baud", "RATE", "an image's serial line rate (default 115200)", &Options::baud, 1, 10'000'000},
    {"--par", "ADDR", "a source's cog PAR register (default 0)", &Options::par, 0, 0xFFFF},
    {"--pins", "MASK", "external pin levels (default $F0000000: P28..P31 high)", &Options::pins, 0,
     0xFFFFFFFF},
    {"--fast", nullptr, "run the chip as fast as possible, not in real time", &Options::fast},
    {"--instant", nullptr, "the stand-in answers without the line-rate delay", &Options::instant},
    {"--eeprom", "FILE", "the board's EEPROM, kept in FILE (32 KB; made blank if missing)", &Options::eeprom},
    {"--eeprom-wp", nullptr, "the EEPROM write-protected: writes are acknowledged, not made",
     &Options::eepromProtected},
    {"--quick-start", nullptr, "skip the booter: an image starts at once, hub RAM as the booter leaves it",
     &Options::quickStart},
    {"--rcfast", "HZ", "RCFAST's rate, 8 to 20 MHz (default 12000000)", &Options::rcFastHz, 8'000'000,
     20'000'000},
    {"--vcd", "FILE", "write the changes of the 32 pins as a Value Change Dump", &Options::vcdFile},
    {"--run", "CYCLES", "headless: run that many clocks (see below)", &Options::runCycles, 0,
     std::numeric_limits<uint64_t>::max() / 2},
    {"--serial-in", "FILE", "with --run, an image reads FILE on P31 from the start", &Options::serialIn},
    {"--dump-cog", "FILE", "after --run, write the 2048 bytes of a cog's RAM", &Options::dumpCog},
    {"--cog", "N", "the cog --dump-cog writes (default: see below)", &Options::cog, 0, 7},
    {"--dump-hub", "FILE", "after --run, write the 32768 bytes of hub RAM", &Options::dumpHub},
    {"--assemble-only", nullptr, "write the DAT image of SOURCE to -o OUT (owlet-build -o OUT.dat)",
     &Options::assembleOnly},
    {"--build-image", nullptr, "write a bootable image of SOURCE to -o OUT (owlet-build -o OUT)",
     &Options::buildImage},
    {"-o", "OUT", "the file --assemble-only or --build-image writes", &Options::output},
    {"--lib", "DIR", "--build-image: a folder of objects for OBJ (may be repeated)", &Options::libraries},
    {"--list", nullptr, "print the assembler's listing of SOURCE (owlet-build --list)", &Options::list},
    {"--help", nullptr, "show this text", &Options::help, 0, 0, "-h"},
    {"--version", nullptr, "show the version", &Options::version},
};

// This text repeats facts that are set elsewhere and must be kept in step with them: cog 0 as an
// image's default for --dump-cog, for example, is the argument RunHeadless gives to WriteDumps.
constexpr char kUsageTail[] =
    "\n"
    "--assemble-only, --build-image and --list do what owlet-build does; they are\n"
    "kept as its aliases for this release and go in the next one.\n"
    "--build-image makes the .binary or .eeprom image (by OUT's name) of SOURCE.\n"
    "A Spin program (a source with PUB or PRI methods) is compiled with the\n"
    "objects its OBJ block names, found beside the file that names them, then\n"
    "in the --lib folders, byte for byte as the reference compiler makes it.\n"
    "A source of DAT alone becomes what a Spin compiler would make of its DAT\n"
    "in a top object starting the debug kernel: the kernel's monitor takes cog\n"
    "0 and starts the code after SOURCE's first org (which begins with the\n"
    "kernel's twelve longs) in a second cog, with --par as its PAR. Either\n"
    "boots in owlet-sim and in a chip.\n"
    "\n"
    "The board: from reset the ROM's booter runs at RCFAST (12 MHz unless\n"
    "--rcfast says otherwise) and answers a loader (owlet-load) on the port;\n"
    "without one it reads the EEPROM's 32 KB and starts the program there, about\n"
    "1.6 s after the reset, or stops the chip when the EEPROM holds none. The\n"
    "port's DTR line resets the chip when it is raised again after a drop: a\n"
    "loader's hang-up (output speed 0), or a program closing the port with\n"
    "HUPCL set before the next opens it; it starts raised. --quick-start skips\n"
    "the booter (and every reset starts the image again at once); a loader\n"
    "then finds no chip.\n"
    "\n"
    "--run with a source starts at cog address 12, as the debugger's \"r 12\"\n"
    "does, and stops early when the code jumps into the kernel; the program's\n"
    "own text goes to standard output, and --dump-cog writes the stand-in's\n"
    "cog. --run with an image runs the chip from boot and writes what it sends\n"
    "on P30 to standard output as raw bytes (with the debug kernel: the\n"
    "program's text); --dump-cog writes cog 0 unless --cog says otherwise.\n"
    "--serial-in's first bytes meet the booter, which takes them for a loader;\n"
    "with --quick-start the program reads them from its start.\n"
    "\n"
    "Not exact: the unused instructions (opcodes %000100-%000111) written with wr\n"
    "or wz give 0 as their result, where the chip gives what the hub's bus holds\n"
    "from another cog's window; their C is exact.\n";

// What goes together and what does not.
bool CheckCombination(const Options& o, std::string& error) {
  // True for a PROGRAM whose name has no image kind. It is false for a .binary or .eeprom name,
  // and also when only --image or --eeprom is given, so the modes that need a SOURCE refuse those
  // too.
  const bool source = !o.program.empty() && !o.Boots();
  // A condition that is true marks a combination to refuse, and the text beside it is the error.
  // Optional members tell "not given" from 0: --cog 0 without --dump-cog is refused just as --cog
  // 3 is, while --par 0 with an image passes, because par is compared with 0. Later code counts on
  // these rules: RunImage dereferences its image under --quick-start, and BuildImage in Main needs
  // an output name that has an image kind.
  const CombinationRule rules[] = {
      {o.program.empty() && o.imageFile.empty() && o.eeprom.empty(), "no PROGRAM given"},
      {!o.program.empty() && !o.imageFile.empty(), "give either PROGRAM or --image, not both"},
      {(o.assembleOnly || o.list) && !source, "--assemble-only and --list need a SOURCE"},
      {o.assembleOnly && o.list, "--assemble-only and --list do not go together"},
      {o.assembleOnly && o.output.empty(), "--assemble-only needs -o OUT"},
      {o.buildImage && !source, "--build-image needs a SOURCE"},
      {o.buildImage && (o.assembleOnly || o.list), "--build-image goes with neither --assemble-only nor --list"},
      {o.buildImage && o.output.empty(), "--build-image needs -o OUT"},
      {!o.buildImage && !o.libraries.empty(), "--lib goes with --build-image"},
      {o.buildImage && !o.output.empty() && !image::ImageKindOfName(o.output),
       "--build-image writes a .binary or an .eeprom file: name -o OUT so"},
      {!o.assembleOnly && !o.buildImage && !o.output.empty(), "-o goes with --assemble-only or --build-image"},
      {!o.runCycles && (!o.dumpCog.empty() || !o.dumpHub.empty()), "--dump-cog and --dump-hub go with --run"},
      {o.cog && o.dumpCog.empty(), "--cog goes with --dump-cog"},
      {!o.serialIn.empty() && !(o.runCycles && o.Boots()), "--serial-in goes with --run and a program image"},
      {o.baud && !o.Boots(), "--baud goes with a program image"},
      {(o.par != 0 || o.instant) && o.Boots(), "--par and --instant go with a source, not a program image"},
      {(!o.eeprom.empty() || o.eepromProtected || o.rcFastHz) && !o.Boots(),
       "--eeprom, --eeprom-wp and --rcfast go with the whole chip (a program image or --eeprom)"},
      {o.quickStart && (o.File().empty() || !o.Boots()), "--quick-start needs a program image"},
      {o.quickStart && (!o.eeprom.empty() || o.rcFastHz), "--quick-start skips the booter: no --eeprom or --rcfast"},
  };
  return FollowsRules(rules, error);
}

}  // namespace

bool Options::Boots() const { return File().empty() ? !eeprom.empty() : image::ImageKindOfName(File()).has_value(); }

// Gives nullopt with the reason in error when the table, the count of positional arguments or the
// rules refuse the command line. Main prints that reason and exits with 2.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<std::string> positional;
  if (!ParseOptionTable<Options>(kOptions, args, o, positional, error)) return std::nullopt;
  // Leaves before the rules, since --help alone names no PROGRAM and would be refused by the first
  // of them. The table has been parsed by then, so an argument it rejects is an error even beside
  // --help.
  if (o.help || o.version) return o;
  if (positional.size() > 1) {
    error = "only one PROGRAM may be given";
    return std::nullopt;
  }
  // Has to come before CheckCombination, whose rules read program both directly and to tell a
  // source from an image.
  if (!positional.empty()) o.program = positional[0];
  if (!CheckCombination(o, error)) return std::nullopt;
  return o;
}

std::string Usage() { return kUsageHead + OptionHelp<Options>(kOptions) + kUsageTail; }

}  // namespace owlet::sim::cli
