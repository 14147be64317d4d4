/*
 * Checks a file's bytes as a program image and builds the hub RAM the booter would leave from
 * them. The checks run from the size to the header's bases to the sum of the finished RAM, each
 * relying on the one before. Sealing a new binary uses the same RAM builder as checking a
 * downloaded one, so both count the same bytes.
 */
#include "toolchain/image/program_image.h"

#include <algorithm>
#include <cctype>

#include "text/number_text.h"

namespace owlet::image {

namespace {

std::string Address(uint32_t value) { return "$" + Hex(value, 4); }

// Only the name's characters are lowered, so the suffix must be given in lower case.
bool EndsWith(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// What the booter writes with wrlong: the long that holds the address, and
// nothing where the address is in ROM.
void PutLong(std::vector<uint8_t>& ram, uint32_t address, uint32_t value) {
  // The mask also wraps the address to 16 bits: a dbase of 0 makes dbase - 4 $FFFFFFFC, here
  // $FFFC, which lies past the RAM and is dropped.
  address &= 0xFFFC;
  if (address >= ram.size()) return;
  for (int i = 0; i < 4; ++i) ram[address + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool CheckSize(size_t size, ImageKind kind, std::string& error) {
  std::string bytes = std::to_string(size) + " bytes";
  if (kind == ImageKind::kEeprom) {
    if (size == kImageRamBytes) return true;
    error = "it is " + bytes + "; an EEPROM image has " + std::to_string(kImageRamBytes);
    return false;
  }
  // These branches only fill error, and the result is whether it stayed empty, so the caller must
  // clear it first, as CheckProgramImage does.
  if (size < kImageHeaderBytes) error = "it is " + bytes + ", too short for the 16-byte header";
  else if (size > kImageRamBytes) error = "it is " + bytes + ", more than the 32768 bytes of hub RAM";
  else if (size % 4 != 0) error = "it is " + bytes + ", not a whole number of longs";
  return error.empty();
}

// The bases must lie in hub RAM and in the order a compiler lays them out:
// code from pbase to vbase (pcurr in it), the variables, the first call's
// frame, then dbase and the stack from dcurr on.
bool CheckBases(const ImageHeader& h, std::string& error) {
  if (h.pbase != kProgramBase) {
    error = "its header puts the program at " + Address(h.pbase) + "; the booter starts only a program at " +
            Address(kProgramBase);
    return false;
  }
  const std::pair<const char*, uint16_t> fields[] = {
      {"vbase", h.vbase}, {"dbase", h.dbase}, {"pcurr", h.pcurr}, {"dcurr", h.dcurr}};
  for (const auto& [name, value] : fields) {
    if (value < kImageRamBytes) continue;
    error = std::string("its header's ") + name + " (" + Address(value) + ") points outside hub RAM";
    return false;
  }
  // The end is exclusive, so pcurr equal to vbase is refused. With vbase at $0020 the frame's
  // eight bytes need dbase at $0028 or above.
  if (h.pcurr < h.pbase || h.pcurr >= h.vbase) {
    error = "its header's pcurr (" + Address(h.pcurr) + ") does not point into the program's code (" +
            Address(h.pbase) + " to " + Address(h.vbase) + ")";
  } else if (h.dbase < h.vbase + kStackFrameBytes) {
    error = "its header's dbase (" + Address(h.dbase) + ") leaves no room for the first call's frame after vbase (" +
            Address(h.vbase) + ")";
  } else if (h.dcurr < h.dbase) {
    error = "its header's dcurr (" + Address(h.dcurr) + ") lies below dbase (" + Address(h.dbase) + ")";
  }
  return error.empty();
}

}  // namespace

std::optional<ImageKind> ImageKindOfName(std::string_view name) {
  if (EndsWith(name, ".binary")) return ImageKind::kBinary;
  if (EndsWith(name, ".eeprom")) return ImageKind::kEeprom;
  return std::nullopt;
}

uint8_t ByteSum(std::span<const uint8_t> bytes) {
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  return static_cast<uint8_t>(sum);
}

std::vector<uint8_t> DownloadedHubRam(std::span<const uint8_t> binary) {
  std::vector<uint8_t> ram(kImageRamBytes, 0);
  std::copy_n(binary.begin(), std::min<size_t>(binary.size(), ram.size()), ram.begin());
  // Read from the RAM copy, not from binary, so that an input under sixteen bytes gives zeros
  // instead of a read past its end.
  uint32_t dbase = ReadImageHeader(ram).dbase;
  PutLong(ram, dbase - 4, kStackMarker);
  PutLong(ram, dbase - 8, kStackMarker);
  return ram;
}

void SealChecksum(std::span<uint8_t> binary) {
  // The old checksum must not count in the new sum. The two markers must: written over zeros they
  // add $EC, which the binary's own bytes do not show. A sum of $2C then gives $D4.
  binary[kChecksumOffset] = 0;
  binary[kChecksumOffset] = static_cast<uint8_t>(-ByteSum(DownloadedHubRam(binary)));
}

std::optional<ProgramImage> CheckProgramImage(std::span<const uint8_t> bytes, ImageKind kind,
                                              std::string& error) {
  error.clear();
  // The size comes first because ReadImageHeader takes sixteen bytes without looking.
  if (!CheckSize(bytes.size(), kind, error)) return std::nullopt;
  ProgramImage image;
  image.kind = kind;
  image.header = ReadImageHeader(bytes);
  if (!CheckBases(image.header, error)) return std::nullopt;
  // Only a binary can fall short here: an EEPROM image is 32 KB by now, and vbase lies below that.
  if (kind == ImageKind::kBinary && bytes.size() < image.header.vbase) {
    error = "it ends at " + Address(static_cast<uint32_t>(bytes.size())) + ", before its code does (vbase " +
            Address(image.header.vbase) + ")";
    return std::nullopt;
  }
  // From EEPROM the booter copies all 32 KB as they are; a download gets the
  // stack markers written. Either way a good image's RAM sums to 0.
  image.hubRam = kind == ImageKind::kEeprom ? std::vector<uint8_t>(bytes.begin(), bytes.end())
                                            : DownloadedHubRam(bytes);
  if (uint8_t sum = ByteSum(image.hubRam); sum != 0) {
    error = "it has a bad checksum: its bytes sum to $" + Hex(sum, 2) + " modulo 256, not to 0";
    return std::nullopt;
  }
  return image;
}

}  // namespace owlet::image
