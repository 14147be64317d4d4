#include "toolchain/image/launcher_image.h"

#include <algorithm>

#include "toolchain/image/image_header.h"
#include "toolchain/image/program_image.h"

namespace owlet::image {

namespace {

// Bytecodes of the ROM's Spin interpreter.
constexpr uint8_t kPushZero = 0x35;
constexpr uint8_t kPushObjectAddress = 0xC7;  // memory op: long, pbase, address
constexpr uint8_t kCogInit = 0x2C;            // coginit, no result pushed
constexpr uint8_t kReturn = 0x32;
// An offset after a memory op takes one byte below $80, else two with bit 7
// of the first set, high byte first.
constexpr uint32_t kShortOffsetLimit = 0x80;

constexpr uint16_t kObjectHeaderBytes = 4;
constexpr uint16_t kResultBytes = 4;  // the method's RESULT, its only local

uint16_t Aligned(size_t bytes) { return static_cast<uint16_t>((bytes + 3) / 4 * 4); }

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

SpinMethod& SpinMethod::PushZero() {
  bytes_.push_back(kPushZero);
  return *this;
}

SpinMethod& SpinMethod::PushDatAddress(uint32_t datOffset) {
  const uint32_t offset = kDatObjectOffset + datOffset;
  bytes_.push_back(kPushObjectAddress);
  if (offset >= kShortOffsetLimit) bytes_.push_back(static_cast<uint8_t>(0x80 | offset >> 8));
  bytes_.push_back(static_cast<uint8_t>(offset));
  return *this;
}

SpinMethod& SpinMethod::CogInit() {
  bytes_.push_back(kCogInit);
  return *this;
}

SpinMethod& SpinMethod::Return() {
  bytes_.push_back(kReturn);
  return *this;
}

std::vector<uint8_t> OneMethodImage(std::span<const uint8_t> dat, const SpinMethod& method, uint32_t clockHz,
                                    uint8_t clockMode) {
  const uint16_t datBytes = Aligned(dat.size());
  const uint16_t codeOffset = kDatObjectOffset + datBytes;
  const auto objectBytes = static_cast<uint16_t>(codeOffset + Aligned(method.Bytes().size()));

  ImageHeader h;
  h.clockHz = clockHz;
  h.clockMode = clockMode;
  h.pbase = kProgramBase;
  h.vbase = static_cast<uint16_t>(kProgramBase + objectBytes);
  h.dbase = static_cast<uint16_t>(h.vbase + kStackFrameBytes);
  h.pcurr = static_cast<uint16_t>(kProgramBase + codeOffset);
  h.dcurr = static_cast<uint16_t>(h.dbase + kResultBytes);

  std::vector<uint8_t> image(h.vbase, 0);
  WriteImageHeader(h, image);
  PutWord(image, kProgramBase, objectBytes);
  image[kProgramBase + 2] = 2;  // one method (the count is methods + 1), no child objects
  PutWord(image, kProgramBase + kObjectHeaderBytes, codeOffset);
  std::copy(dat.begin(), dat.end(), image.begin() + kDatHubAddress);
  std::copy(method.Bytes().begin(), method.Bytes().end(), image.begin() + h.pcurr);
  SealChecksum(image);
  return image;
}

}  // namespace owlet::image
