/*
 * Turns the arguments of owlet-build into BuildOptions and composes its help text.
 * ParseBuildOptions works in two stages: the table kOptions fills the fields one by one, then a
 * list of rules refuses combinations that make no sense together. The kind of output is not stored
 * but derived from the name by OutputKindOfName, which the main program calls again after parsing.
 * The same table feeds the help, so an option is described where it is defined.
 */
#include "toolchain/cli/build_options.h"

#include <filesystem>

#include "text/option_table.h"
#include "toolchain/image/program_image.h"

namespace owlet::build::cli {

namespace {

using Row = OptionRow<BuildOptions>;

// Ends with the options heading because BuildUsage appends the lines made from kOptions right
// after it.
constexpr char kUsageHead[] =
    "Usage: owlet-build [--lib DIR]... [--par ADDR] -o OUT SOURCE\n"
    "       owlet-build --list SOURCE\n"
    "\n"
    "The OWLET toolchain: compiles a Spin program, or assembles a source's DAT,\n"
    "byte for byte as the reference Spin compiler does. OUT's name says what is\n"
    "written:\n"
    "  NAME.binary   a program image to load into RAM\n"
    "  NAME.eeprom   the same as the 32 KB EEPROM image\n"
    "  NAME.dat      the DAT image of SOURCE alone (what the debugger's kernel\n"
    "                stand-in runs); OBJ children are not included\n"
    "\n"
    "Options (numbers in decimal or $hex):\n";

// Each row ties an option to the BuildOptions member it sets. Rows with nullptr in place of a
// value name are flags. --par carries its range, 0 to 0xFFFF; --help gives 0, 0 just to reach the
// field for its short form.
const Row kOptions[] = {
    {"-o", "OUT", "the file to write: NAME.binary, NAME.eeprom or NAME.dat", &BuildOptions::output},
    {"--lib", "DIR", "a folder of objects for OBJ, after the naming file's own (may be repeated)",
     &BuildOptions::libraries},
    {"--par", "ADDR", "a DAT source's PAR for its cog (default 0)", &BuildOptions::par, 0, 0xFFFF},
    {"--list", nullptr, "print the assembler's listing of SOURCE", &BuildOptions::list},
    {"--help", nullptr, "show this text", &BuildOptions::help, 0, 0, "-h"},
    {"--version", nullptr, "show the version", &BuildOptions::version},
};

// The exit statuses told here come from BuildResult::status and the returns in the build functions
// and Main; a change there needs one here.
constexpr char kUsageTail[] =
    "\n"
    "A Spin program (a source with PUB or PRI methods) is compiled with the\n"
    "objects its OBJ block names, found beside the file that names them, then\n"
    "in the --lib folders. A source of DAT alone, which begins after its first\n"
    "org with the debug kernel's twelve longs, becomes what a Spin compiler\n"
    "would make of it in a top object starting the debug kernel: the kernel's\n"
    "monitor takes cog 0 and starts the code in a second cog, with --par as\n"
    "its PAR. Either boots in owlet-sim and in a chip.\n"
    "\n"
    "OUT is written whole or not at all: a file it replaces stays as it was\n"
    "unless all of OUT lands, and OUT may not be the source, one of its\n"
    "objects or a file its DAT includes (nor a link to one).\n"
    "\n"
    "Exit status: 0 written, 1 the source is refused (with file:line: message\n"
    "on standard error) or OUT cannot be written (with the reason), 2 a bad\n"
    "command line.\n";

}  // namespace

// Image names are tried first, and .dat only when the name is not an image's. Nothing is returned
// for other names, the empty one included unless ImageKindOfName accepts it.
std::optional<OutputKind> OutputKindOfName(const std::string& name) {
  if (const std::optional<image::ImageKind> kind = image::ImageKindOfName(name))
    return *kind == image::ImageKind::kEeprom ? OutputKind::kEeprom : OutputKind::kBinary;
  std::string ext = std::filesystem::path(name).extension().string();
  // Setting bit 0x20 lower-cases ASCII letters: 'D' is 0x44 and becomes 0x64, 'd'. The dot, 0x2E,
  // has the bit already, so ".DAT" turns into ".dat".
  for (char& c : ext) c = static_cast<char>(c | 0x20);
  // A file named just ".dat" has no extension by the rules of std::filesystem and does not match.
  if (ext == ".dat") return OutputKind::kDat;
  return std::nullopt;
}

std::optional<BuildOptions> ParseBuildOptions(const std::vector<std::string>& args, std::string& error) {
  BuildOptions o;
  std::vector<std::string> positional;
  if (!ParseOptionTable<BuildOptions>(kOptions, args, o, positional, error)) return std::nullopt;
  // Returned before the checks below, so that --help works without a SOURCE or -o.
  if (o.help || o.version) return o;
  if (positional.size() != 1) {
    error = positional.empty() ? "no SOURCE given" : "only one SOURCE may be given";
    return std::nullopt;
  }
  o.source = positional[0];
  const std::optional<OutputKind> kind = OutputKindOfName(o.output);
  // A condition that is true marks a broken rule, and its text is the message. The first three
  // exclude one another: "--list -o x.dat" breaks the first, a missing -o the second, "-o x.txt"
  // the third. Comparing an empty kind with kDat is false, so an unknown name does not also break
  // the last two. --par 0 cannot be told from no --par and passes.
  const CombinationRule rules[] = {
      {o.list && !o.output.empty(), "--list prints the listing: it takes no -o"},
      {!o.list && o.output.empty(), "no -o OUT given"},
      {!o.list && !o.output.empty() && !kind, "-o OUT must name a .binary, an .eeprom or a .dat file"},
      {(o.list || kind == OutputKind::kDat) && !o.libraries.empty(), "--lib goes with a .binary or an .eeprom"},
      {(o.list || kind == OutputKind::kDat) && o.par != 0, "--par goes with a .binary or an .eeprom"},
  };
  if (!FollowsRules(rules, error)) return std::nullopt;
  return o;
}

std::string BuildUsage() { return kUsageHead + OptionHelp<BuildOptions>(kOptions) + kUsageTail; }

}  // namespace owlet::build::cli
