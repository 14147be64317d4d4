/*
 * Converts between the first sixteen bytes of an image and an ImageHeader, one field at a time at
 * fixed offsets, so the host's byte order and struct padding play no part. Neither direction
 * checks the span's length or the values it moves.
 */
#include "toolchain/image/image_header.h"

namespace owlet::image {

namespace {

uint16_t Word(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void PutWord(std::span<uint8_t> bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

ImageHeader ReadImageHeader(std::span<const uint8_t> bytes) {
  ImageHeader h;
  // 80 MHz is $04C4B400: its low word $B400 lies at 0, its high word $04C4 at 2.
  h.clockHz = static_cast<uint32_t>(Word(bytes, 0)) | static_cast<uint32_t>(Word(bytes, 2)) << 16;
  h.clockMode = bytes[4];
  h.checksum = bytes[kChecksumOffset];
  h.pbase = Word(bytes, 6);
  h.vbase = Word(bytes, 8);
  h.dbase = Word(bytes, 10);
  h.pcurr = Word(bytes, 12);
  h.dcurr = Word(bytes, 14);
  return h;
}

void WriteImageHeader(const ImageHeader& h, std::span<uint8_t> bytes) {
  PutWord(bytes, 0, static_cast<uint16_t>(h.clockHz));
  PutWord(bytes, 2, static_cast<uint16_t>(h.clockHz >> 16));
  bytes[4] = h.clockMode;
  bytes[kChecksumOffset] = h.checksum;
  PutWord(bytes, 6, h.pbase);
  PutWord(bytes, 8, h.vbase);
  PutWord(bytes, 10, h.dbase);
  PutWord(bytes, 12, h.pcurr);
  PutWord(bytes, 14, h.dcurr);
}

}  // namespace owlet::image
