/*
 * Joins an assembled source and the debug kernel into one DAT block and wraps it in a launcher
 * that starts the monitor. The kernel is assembled from its built-in text on first use and kept;
 * the clock check and the builder both work from that copy. A build first makes sure that the
 * kernel assembled, then that the source begins with the stub and has a usable clock, and only
 * then lays out memory.
 */
#include "toolchain/kernel_image/debug_image.h"

#include <algorithm>
#include <limits>

#include "toolchain/image/clock_mode.h"
#include "toolchain/kernel_image/kernel_sources.h"
#include "toolchain/image/launcher_image.h"
#include "toolchain/image/program_image.h"

namespace owlet::image {

namespace {

// What the kernel's start checks before it starts the debugged cog: the
// stub's four instructions and its empty slot.
constexpr uint32_t kStubCheckedBytes = 5 * 4;
// The monitor's parameters open the kernel's DAT block: the code's hub
// address, then its PAR.
constexpr uint32_t kCodeParameter = 0;
constexpr uint32_t kParParameter = 4;
// Room above the image for the launcher's stack: its frame, RESULT and the
// three values coginit takes.
constexpr uint32_t kLauncherStackBytes = 32;

struct Kernel {
  bool ok = false;
  std::vector<uint8_t> dat;
  uint32_t monitorOffset = 0;  // the monitor's code, after its parameters
  std::vector<uint8_t> stub;
  int64_t slowestClockHz = 0;  // its MIN_CLOCK: below it the monitor cannot keep up with the line
};

const Kernel& AssembledKernel() {
  // Built on the first call and shared by later ones; the language runs a static's initialization
  // once even when threads race for it.
  static const Kernel kernel = [] {
    const pasm::Program object = pasm::Assemble(KernelObjectSource());
    const pasm::Program stub = pasm::Assemble(KernelStubSource());
    Kernel k;
    const auto minClock = object.names.find("MIN_CLOCK");
    k.ok = object.ok() && stub.ok() && stub.image.size() >= kStubCheckedBytes && minClock != object.names.end();
    if (k.ok) k.slowestClockHz = minClock->second.value.bits;
    k.dat = object.image;
    k.monitorOffset = object.firstOrgOffset;
    k.stub = stub.image;
    return k;
  }();
  return kernel;
}

void PutLong(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

bool BeginsWithStub(const pasm::Program& source, const Kernel& kernel) {
  const size_t at = source.firstOrgOffset;
  // std::equal takes its length from the stub alone, so a source that ends too soon must be turned
  // away first.
  if (source.image.size() < at + kStubCheckedBytes) return false;
  return std::equal(kernel.stub.begin(), kernel.stub.begin() + kStubCheckedBytes,
                    source.image.begin() + static_cast<std::ptrdiff_t>(at));
}

// The header's clock: the source's, or the default when it names none.
bool SourceClock(const pasm::Program& source, uint32_t& hz, uint8_t& mode, std::string& error) {
  // A negative clockMode means that the source sets none. A frequency alone is refused rather than
  // dropped, or the default 80 MHz would silently replace it.
  if (source.clockMode < 0) {
    if (source.clockHz != 0) {
      error = "gives _clkfreq or _xinfreq without _clkmode";
      return false;
    }
    hz = kDefaultClockModeHz;
    mode = kDefaultClockMode;
    return true;
  }
  const std::optional<uint8_t> byte = ClockModeByte(source.clockMode);
  if (!byte) {
    error = "has a _clkmode that names no clock of the chip (one source such as XTAL1, at most one PLL)";
    return false;
  }
  // The frequency is held wider than the header's 32-bit field, so its range is checked before the
  // cast below can cut it.
  if (source.clockHz <= 0 || source.clockHz > std::numeric_limits<uint32_t>::max()) {
    error = "has a _clkmode whose frequency it does not give (_xinfreq or _clkfreq)";
    return false;
  }
  if (source.clockHz < KernelSlowestClockHz()) {
    error = "runs at " + std::to_string(source.clockHz) + " Hz; the debug kernel's serial line needs at least " +
            std::to_string(KernelSlowestClockHz()) + " Hz";
    return false;
  }
  hz = static_cast<uint32_t>(source.clockHz);
  mode = *byte;
  return true;
}

}  // namespace

int64_t KernelSlowestClockHz() { return AssembledKernel().slowestClockHz; }

std::optional<std::vector<uint8_t>> BuildDebugImage(const pasm::Program& source, uint32_t par,
                                                    std::string& error) {
  // ok must be tested before BeginsWithStub, which reads 20 bytes of the stub unchecked.
  const Kernel& kernel = AssembledKernel();
  if (!kernel.ok) {
    error = "cannot be built: the debug kernel built into this program does not assemble";
    return std::nullopt;
  }
  if (!BeginsWithStub(source, kernel)) {
    error = "does not begin its first org with the debug kernel's twelve longs (kernel/owlet_stub.spin)";
    return std::nullopt;
  }
  uint32_t hz = 0;
  uint8_t mode = 0;
  if (!SourceClock(source, hz, mode, error)) return std::nullopt;

  std::vector<uint8_t> dat = source.image;
  // Rounds up to whole longs, 10 bytes to 12, because the kernel's parameters and code follow and
  // coginit passes only long-aligned addresses.
  dat.resize((dat.size() + 3) / 4 * 4, 0);
  const auto kernelOffset = static_cast<uint32_t>(dat.size());
  dat.insert(dat.end(), kernel.dat.begin(), kernel.dat.end());
  if (kDatHubAddress + dat.size() + kLauncherStackBytes > kImageRamBytes) {
    error = "does not fit in hub RAM with the debug kernel: " + std::to_string(source.image.size()) +
            " bytes of DAT and " + std::to_string(kernel.dat.size()) + " of the kernel";
    return std::nullopt;
  }
  PutLong(dat, kernelOffset + kCodeParameter, kDatHubAddress + source.firstOrgOffset);
  PutLong(dat, kernelOffset + kParParameter, par);

  SpinMethod launch;
  // Both offsets count from the start of the joined DAT. With the kernel at 12 and its monitor 8
  // bytes in, the code is at 20, hub address $002C, and the parameters at 12, hub address $0024.
  launch.PushZero().PushDatAddress(kernelOffset + kernel.monitorOffset).PushDatAddress(kernelOffset).CogInit().Return();
  return OneMethodImage(dat, launch, hz, mode);
}

}  // namespace owlet::image
