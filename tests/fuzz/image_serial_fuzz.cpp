// The serial line of image mode on any host bytes: a whole program on the
// chip (hello.binary, whose serial driver listens on P31) takes what the
// host writes, in any pieces, at any pace, through reboots and rounds of
// serving cut short, as owlet-sim's pseudo-terminal gives them. Whatever
// comes, nothing fails badly, the board holds no more of the host's bytes
// than a PC's port does, and it takes exactly as many as it has room for.
//
// Input, until it ends, steps of
//   1 byte   what happens (modulo 4): 0 the host writes, 1 time passes,
//            2 the host reads, 3 the image is loaded again
//   write: 1 byte n, then n bytes (n may be beyond the board's room)
//   time:  1 byte, that many hundred microseconds pass; 1 byte k, the
//          round's time lasts k slices of the chip's work (0: to the end)
//   read:  1 byte, how many bytes at most

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/board.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/whole_file.h"
#include "toolchain/image/program_image.h"

using owlet::fuzz::Require;
using namespace owlet;
using namespace owlet::sim;

namespace {

// All the chip time one input may take, so that a run stays short.
constexpr int64_t kMostUs = 20'000;

const image::ProgramImage& Hello() {
  static const image::ProgramImage hello = [] {
    std::string bytes;
    Require(ReadWholeFile(std::string(OWLET_FIXTURES) + "/boot/hello.binary", bytes) == FileRead::Ok,
            "the fixture hello.binary is there");
    const std::vector<uint8_t> binary(bytes.begin(), bytes.end());
    std::string error;
    std::optional<image::ProgramImage> image = image::CheckProgramImage(binary, image::ImageKind::kBinary, error);
    Require(image.has_value(), "hello.binary boots: " + error);
    return *image;
  }();
  return hello;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Chip chip;
  Board board(chip, Hello(), BoardOptions{});
  int64_t nowUs = 0;
  size_t i = 0;
  auto next = [&] { return i < size ? data[i++] : uint8_t{0}; };
  while (i < size && nowUs < kMostUs) {
    const int room = board.Room();
    Require(room >= 0 && room <= kPortHoldsBytes, "the board holds no more than a PC's port does");
    switch (next() % 4) {
      case 0: {
        const size_t n = std::min<size_t>(next(), size - i);
        board.Receive(data + i, static_cast<int>(n));
        i += n;
        Require(board.Room() == std::max(0, room - static_cast<int>(n)), "the board takes what it has room for");
        break;
      }
      case 1: {
        nowUs += 100 * int64_t{next()};
        const int slices = next();
        int left = slices;
        board.AdvanceWithin(nowUs, [slices, &left] { return slices == 0 || left-- > 0; });
        break;
      }
      case 2: {
        uint8_t buffer[256];
        const int n = next();
        Require(board.Take(buffer, n) <= n, "a read gives no more than asked");
        break;
      }
      default:
        board.Load(Hello());
        break;
    }
  }
  return 0;
}
