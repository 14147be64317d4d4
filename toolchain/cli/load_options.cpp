/*
 * Turns the arguments of owlet-load into LoadOptions and composes its help text. The table
 * kOptions fills the fields, then ParseLoadOptions checks what the table cannot express, namely
 * which options and arguments go together. Whether the program is an image or a source is not
 * decided here, and neither is the device: both stay text as typed, for the main program to
 * resolve.
 */
#include "toolchain/cli/load_options.h"

#include "text/option_table.h"

namespace owlet::load::cli {

namespace {

using Row = OptionRow<LoadOptions>;

// Stops at the options heading, where LoadUsage puts the lines made from kOptions.
constexpr char kUsageHead[] =
    "Usage: owlet-load [--eeprom] [--run|--stop] [--port DEV] [--rts] IMAGE|SOURCE\n"
    "       owlet-load --find [--port DEV] [--rts]\n"
    "\n"
    "Loads a program into a Propeller through the ROM's booter on its serial\n"
    "port: resets the chip, finds it, sends the image and waits for the chip's\n"
    "answers. IMAGE is a .binary or .eeprom file; any other file is a SOURCE,\n"
    "compiled first as owlet-build compiles it.\n"
    "\n"
    "Options (numbers in decimal or $hex):\n";

// A row sets one member: flags have nullptr for the value name, the others show theirs in the
// help. --run has a member of its own although it asks for the default, so that the rules below
// can refuse it beside --stop or --find.
const Row kOptions[] = {
    {"--eeprom", nullptr, "program the EEPROM too, so the program comes back at every reset",
     &LoadOptions::eeprom},
    {"--run", nullptr, "run the program once loaded (the default)", &LoadOptions::run},
    {"--stop", nullptr, "with --eeprom: stop the chip once programmed", &LoadOptions::stop},
    {"--find", nullptr, "find the chip and show its version; load nothing", &LoadOptions::find},
    {"--port", "DEV", "the serial device, or the debugger's COM number N (see below)", &LoadOptions::port},
    {"--rts", nullptr, "pulse RTS, not DTR, to reset the chip", &LoadOptions::rts},
    {"--lib", "DIR", "a SOURCE's folder of objects for OBJ (may be repeated)", &LoadOptions::libraries},
    {"--par", "ADDR", "a DAT SOURCE's PAR for its cog (default 0)", &LoadOptions::par, 0, 0xFFFF},
    {"--help", nullptr, "show this text", &LoadOptions::help, 0, 0, "-h"},
    {"--version", nullptr, "show the version", &LoadOptions::version},
};

// The exit statuses listed here repeat the ExitStatus values of the header, so the two must change
// together.
constexpr char kUsageTail[] =
    "\n"
    "The port is --port DEV, or, without it, the debugger's: COM port ComNr of\n"
    "OWLET.ini in the current folder (6 without one), which is the file COM<N>\n"
    "here when there is one (owlet-sim makes COM6), else /dev/ttyUSB<N-1>. A\n"
    "number N given to --port is taken the same way. Closing, owlet-load keeps\n"
    "the port's DTR as it stands, so the debugger opening the port next resets\n"
    "nothing and finds the program in RAM running.\n"
    "\n"
    "Exit status: 0 loaded (or found), 1 the IMAGE or SOURCE is refused, 2 a bad\n"
    "command line, 3 no chip found (the port, its reset line, no answer, a\n"
    "failed handshake), 4 the chip refused the image's checksum, 5 the EEPROM\n"
    "did not take or did not verify the program, 6 the chip stopped answering.\n";

}  // namespace

std::optional<LoadOptions> ParseLoadOptions(const std::vector<std::string>& args, std::string& error) {
  LoadOptions o;
  std::vector<std::string> positional;
  if (!ParseOptionTable<LoadOptions>(kOptions, args, o, positional, error)) return std::nullopt;
  // Leaves before the checks, so --help or --version is accepted without a program and beside
  // options that would otherwise clash.
  if (o.help || o.version) return o;
  // Having no argument at all is not refused yet, since --find needs none; the second rule below
  // catches it for a load.
  if (positional.size() > 1) {
    error = "only one IMAGE or SOURCE may be given";
    return std::nullopt;
  }
  if (!positional.empty()) o.program = positional[0];
  // Each condition is true when its rule is broken. For example "--stop x.binary" breaks the
  // fifth, because stopping is offered only after programming the EEPROM, and "--find --par 8" the
  // last. --lib or --par beside an image file breaks none of them. A --par 0 equals the default
  // and goes unnoticed.
  const CombinationRule rules[] = {
      {o.find && !o.program.empty(), "--find loads nothing: it takes no IMAGE or SOURCE"},
      {!o.find && o.program.empty(), "no IMAGE or SOURCE given"},
      {o.find && (o.eeprom || o.run || o.stop), "--find goes with neither --eeprom, --run nor --stop"},
      {o.run && o.stop, "--run and --stop do not go together"},
      {o.stop && !o.eeprom, "--stop goes with --eeprom (a program in RAM always runs)"},
      {o.find && (!o.libraries.empty() || o.par != 0), "--lib and --par go with a SOURCE"},
  };
  if (!FollowsRules(rules, error)) return std::nullopt;
  return o;
}

// The middle part is made from the same table the parser uses, so a new row appears in the help by
// itself; the synopsis in kUsageHead is kept by hand.
std::string LoadUsage() { return kUsageHead + OptionHelp<LoadOptions>(kOptions) + kUsageTail; }

}  // namespace owlet::load::cli
