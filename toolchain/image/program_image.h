#pragma once
// Program images as the Spin compilers write them: a .binary holds the
// program up to its variables, a .eeprom the whole 32 KB as the chip's
// EEPROM keeps it. Both are checked here as the ROM's booter checks them,
// and turned into hub RAM exactly as the booter leaves it before it starts
// the Spin interpreter.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/image/image_header.h"

namespace owlet::image {

enum class ImageKind { kBinary, kEeprom };

inline constexpr uint32_t kImageRamBytes = 0x8000;  // hub RAM, all of which an EEPROM image fills
// The booter marks the first call's frame, just below dbase, with two of
// these; they stand in for a caller that returns to nowhere.
inline constexpr uint32_t kStackMarker = 0xFFF9FFFF;
inline constexpr uint32_t kStackFrameBytes = 8;
inline constexpr uint16_t kProgramBase = 0x0010;

// A file is an image by its name: ".binary" or ".eeprom", in any case.
std::optional<ImageKind> ImageKindOfName(std::string_view name);

struct ProgramImage {
  ImageKind kind = ImageKind::kBinary;
  ImageHeader header;
  std::vector<uint8_t> hubRam;  // kImageRamBytes, as the booter leaves it
};

// Checks bytes as an image of the kind (its size, the header's bases and
// the checksum). Returns the image, or nothing with a message for the user
// in error (a clause about the image: "it is 12 bytes, ...", "its header ...").
std::optional<ProgramImage> CheckProgramImage(std::span<const uint8_t> bytes, ImageKind kind,
                                              std::string& error);

// Hub RAM after the booter has downloaded a binary: the image, zeros to the
// end of RAM and the two stack markers below dbase. Also the EEPROM image
// of that binary, since the booter programs the EEPROM from this RAM.
std::vector<uint8_t> DownloadedHubRam(std::span<const uint8_t> binary);

// The low byte of the sum of the bytes; a good image's hub RAM gives 0.
uint8_t ByteSum(std::span<const uint8_t> bytes);

// Sets the checksum byte of a binary (header written, at least 16 bytes)
// so that the hub RAM it leaves after a download sums to 0.
void SealChecksum(std::span<uint8_t> binary);

}  // namespace owlet::image
