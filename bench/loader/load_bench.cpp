// The loader's time for a program against the line's own time for the
// bytes it sends at 115200 baud (10 bits a byte, as the virtual chip's line
// takes them), on the whole virtual chip's ROM booter in-process. The time
// is the virtual chip's, clock for clock what a chip at 12 MHz RCFAST takes,
// so it does not depend on the machine; Google Benchmark reports it as the
// manual time. The counters give the load from the reset's end to the
// booter's last answer (load_s), the line's time for every byte sent in it
// (line_s, the $F9 bytes that clock the answers included), their ratio, the
// line's time of the protocol's bytes alone (protocol_s: calibration,
// handshake, command, image; without the clocks the booter's own work needs)
// and the reset's fixed wait before it (reset_s).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/virtual_clock.h"
#include "sim/board/board.h"
#include "sim/link/sim_serial_port.h"
#include "toolchain/image/image_header.h"
#include "toolchain/image/program_image.h"
#include "toolchain/loader/chip_loader.h"

namespace owlet {
namespace {

constexpr double kBaud = 115200;

// A binary of `bytes` bytes that the booter takes: its header with the
// program at $0010, the rest random, the checksum sealed.
std::vector<uint8_t> ImageOf(size_t bytes) {
  std::vector<uint8_t> image(bytes);
  std::mt19937 random(7);
  for (uint8_t& b : image) b = static_cast<uint8_t>(random());
  image::ImageHeader header;
  header.clockHz = 12'000'000;
  header.clockMode = 0;
  header.pbase = image::kProgramBase;
  header.vbase = static_cast<uint16_t>(bytes - 8);
  header.dbase = static_cast<uint16_t>(bytes);
  header.pcurr = image::kProgramBase;
  header.dcurr = static_cast<uint16_t>(bytes);
  image::WriteImageHeader(header, image);
  image::SealChecksum(image);
  return image;
}

// The debugger's port, counting what it writes and from when.
class Counting : public SerialPort {
public:
  Counting(SerialPort& port, Clock& clock) : port_(port), clock_(clock) {}
  int BytesAvailable() override { return port_.BytesAvailable(); }
  int Read(uint8_t* buffer, int n) override { return port_.Read(buffer, n); }
  int Write(const uint8_t* data, int n) override {
    if (written == 0) firstUs = clock_.NowUs();
    written += static_cast<size_t>(n);
    return port_.Write(data, n);
  }
  bool SetModemLine(ModemLine line, bool asserted) override { return port_.SetModemLine(line, asserted); }

  size_t written = 0;
  int64_t firstUs = 0;

private:
  SerialPort& port_;
  Clock& clock_;
};

void BM_LoadIntoRam(benchmark::State& state) {
  const std::vector<uint8_t> image = ImageOf(static_cast<size_t>(state.range(0)));
  loader::LoadRequest request;
  request.image = image;
  double load = 0, line = 0;
  for (auto _ : state) {
    sim::Chip chip;
    sim::Board board(chip, {});
    VirtualClock clock;
    sim::SimSerialPort sim(board, clock);
    Counting port(sim, clock);
    const loader::LoadResult result = loader::LoadChip(port, clock, request);
    if (result.failure != loader::LoadFailure::kNone) state.SkipWithError(result.message.c_str());
    load = static_cast<double>(clock.NowUs() - port.firstUs) / 1e6;
    line = static_cast<double>(port.written) * 10 / kBaud;
    state.SetIterationTime(load);
  }
  state.counters["load_s"] = load;
  state.counters["line_s"] = line;
  state.counters["load_per_line"] = load / line;
  state.counters["protocol_s"] = static_cast<double>(loader::LineTimeUs(request)) / 1e6;
  state.counters["reset_s"] = 0.12;
}
BENCHMARK(BM_LoadIntoRam)->Arg(2048)->Arg(32768)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace owlet
