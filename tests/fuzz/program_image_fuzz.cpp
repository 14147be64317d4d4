// The image check on any file given as a .binary or a .eeprom: it never
// fails badly, an image it accepts boots into a hub RAM that sums to zero
// with the header's bases inside it, and a binary whose checksum byte is
// sealed is never refused for its checksum.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolchain/image/program_image.h"
#include "tests/fuzz/fuzz_check.h"

using owlet::fuzz::Require;
namespace image = owlet::image;

namespace {

void CheckAccepted(const image::ProgramImage& accepted) {
  Require(accepted.hubRam.size() == image::kImageRamBytes, "an accepted image fills hub RAM");
  Require(image::ByteSum(accepted.hubRam) == 0, "an accepted image's hub RAM sums to 0");
  const image::ImageHeader& h = accepted.header;
  Require(h.pbase == image::kProgramBase, "an accepted image starts at $0010");
  Require(h.pcurr >= h.pbase && h.pcurr < h.vbase && h.vbase + image::kStackFrameBytes <= h.dbase &&
              h.dbase <= h.dcurr && h.dcurr < image::kImageRamBytes,
          "an accepted image's bases lie in order inside hub RAM");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  for (image::ImageKind kind : {image::ImageKind::kBinary, image::ImageKind::kEeprom}) {
    std::string error;
    auto checked = image::CheckProgramImage(bytes, kind, error);
    Require(checked.has_value() == error.empty(), "an image is refused exactly when a message says why");
    if (checked) CheckAccepted(*checked);
  }
  if (size >= image::kImageHeaderBytes && size <= image::kImageRamBytes) {
    image::SealChecksum(bytes);
    std::string error;
    image::CheckProgramImage(bytes, image::ImageKind::kBinary, error);
    Require(error.find("checksum") == std::string::npos, "a sealed binary's checksum is right");
  }
  return 0;
}
