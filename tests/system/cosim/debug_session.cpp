// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/debug_session.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "sim/board/board.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/image/launcher_image.h"
#include "toolchain/image/program_image.h"
#include "toolchain/pasm/pasm.h"
#include "tests/system/cosim/booted_hub.h"

namespace owlet::cosim {

namespace {
// Searched for as exact text, so an example must spell its crystal with these spaces and this
// underscore.
constexpr const char* kExampleCrystal = "_xinfreq = 5_000_000";
constexpr const char* kSessionCrystal = "_xinfreq = 4_000_000";
// Must state the same rate as kSessionCrystal: that one goes into the source, this one to the
// conversation.
constexpr int64_t kSessionXinHz = 4'000'000;
}  // namespace

uint32_t DebugSession::Loaded(uint32_t address) const {
  // Cog addresses count longs and hub addresses bytes: cog address 16 is read from codeAddress +
  // 64 to + 67, lowest byte first. at() throws when that runs past the hub image.
  const size_t at = codeAddress + 4 * address;
  const std::vector<uint8_t>& hub = start.boot.hub;
  // The cast keeps a top byte of $80 or more from being shifted into the sign bit of an int.
  return hub.at(at) | hub.at(at + 1) << 8 | hub.at(at + 2) << 16 | static_cast<uint32_t>(hub.at(at + 3)) << 24;
}

DebugSession ExampleSession(const std::string& path, uint32_t par) {
  const std::vector<uint8_t> file = ReadFileBytes(path);
  std::string text(file.begin(), file.end());
  const size_t at = text.find(kExampleCrystal);
  if (at == std::string::npos) throw std::runtime_error(path + ": names no " + kExampleCrystal);
  // Done before assembly, so the clock rate in the built image's header follows the new crystal.
  text.replace(at, std::char_traits<char>::length(kExampleCrystal), kSessionCrystal);

  const pasm::Program source = pasm::Assemble(text);
  if (!source.ok()) throw std::runtime_error(pasm::FormatErrors(source, path));
  std::string error;
  const std::optional<std::vector<uint8_t>> binary = image::BuildDebugImage(source, par, error);
  if (!binary) throw std::runtime_error(path + " " + error);
  DebugSession s;
  s.start.boot.name = path + " with the debug kernel";
  s.start.boot.cog0 = LaunchProgram();
  s.start.boot.hub = image::DownloadedHubRam(*binary);
  s.start.boot.external = sim::BoardOptions{}.externalPins;
  s.start.boot.serialClockHz = image::ReadImageHeader(*binary).clockHz;
  s.start.xinHz = kSessionXinHz;
  // A 500th of a second is 2 ms: 128 000 clocks at 64 MHz.
  s.start.listenAt = s.start.boot.serialClockHz / 500;
  // The hub address of cog address 0, from which Loaded() counts.
  s.codeAddress = image::kDatHubAddress + source.firstOrgOffset;
  return s;
}

}  // namespace owlet::cosim
