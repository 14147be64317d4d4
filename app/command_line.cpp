/*
 * Turns the arguments into one action and checks a source path against the disk, as two separate
 * steps. Parsing touches no file: it ends in a complete result or in a refusal that carries its
 * reason. The path check is for a run that names a source, and reports in the same way, with a
 * text that is empty when there is no problem.
 */
#include "app/command_line.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace owlet {

const char* const kOwletUsage =
    "Usage: owlet [FILE]\n"
    "       owlet --help | --version\n"
    "A source-level debugger for Propeller cog assembly. Start it in the folder\n"
    "that holds OWLET.ini and the COM<n> link of the serial device. FILE, a Spin\n"
    "source, is opened at start as File > Open SourceFile opens it.\n";

OwletArguments ParseOwletArguments(const std::vector<std::string>& args) {
  OwletArguments parsed;
  // Starts from a fresh record, so a refusal carries no source or action parsed before it.
  const auto refuse = [](std::string problem) {
    OwletArguments refused;
    refused.action = OwletArguments::Action::Refuse;
    refused.problem = std::move(problem);
    return refused;
  };
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      parsed.action = OwletArguments::Action::Help;
    } else if (options && arg == "--version") {
      parsed.action = OwletArguments::Action::Version;
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      // A lone "-" has size 1, so it passes this test and is taken as the FILE.
      return refuse("unexpected argument '" + arg + "'");
    } else if (!parsed.source.empty()) {
      return refuse("only one FILE may be given ('" + parsed.source + "' and '" + arg + "')");
    } else if (arg.empty()) {
      // An empty source means that none was given, so an empty name would otherwise be lost
      // without a word.
      return refuse("an empty FILE name");
    } else {
      parsed.source = arg;
    }
  }
  // Checked after the loop so that order doesn't matter: "--help a.spin" and "a.spin --help" are
  // both refused.
  if (parsed.action != OwletArguments::Action::Run && !parsed.source.empty()) {
    return refuse("unexpected argument '" + parsed.source + "'");
  }
  return parsed;
}

std::string SourceProblem(const std::string& path) {
  std::error_code ec;
  // With ec the call doesn't throw; a status that can't be determined counts as not existing
  // below.
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return "no file '" + path + "'";
  if (!std::filesystem::is_regular_file(status)) return "'" + path + "' is not a file";
  if (!std::ifstream(path, std::ios::binary).is_open()) return "cannot read '" + path + "'";
  return {};
}

}  // namespace owlet
