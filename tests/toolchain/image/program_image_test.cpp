// Program images: the header as the compilers write it, the checks the
// booter makes, and the hub RAM it leaves, on images the reference compiler
// made (tests/fixtures/boot).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "p8x32a/byte_order.h"
#include "toolchain/image/program_image.h"
#include "tests/support/test_images.h"

namespace owlet::sim {
namespace {

struct GoldenHeader {
  const char* file;
  image::ImageHeader header;
};

// The two hello files share one header, checksum included, because a download of the binary leaves
// the very bytes of the EEPROM image.
const GoldenHeader kGolden[] = {
    {"launch1.binary", {80'000'000, 0x6F, 0xEC, 0x0010, 0x0024, 0x002C, 0x001C, 0x0030}},
    {"launch2.binary", {80'000'000, 0x6F, 0x2B, 0x0010, 0x003C, 0x0054, 0x0030, 0x0058}},
    {"launch3.binary", {12'000'000, 0x00, 0x0F, 0x0010, 0x0038, 0x0040, 0x002C, 0x0044}},  // RCFAST
    {"hello.binary", {80'000'000, 0x6F, 0x80, 0x0010, 0x03B8, 0x0410, 0x0050, 0x0418}},
    {"hello.eeprom", {80'000'000, 0x6F, 0x80, 0x0010, 0x03B8, 0x0410, 0x0050, 0x0418}},
};

TEST(ProgramImage, ReadsTheHeaderOfEachImageAndWritesTheSameBytesBack) {
  for (const GoldenHeader& golden : kGolden) {
    std::vector<uint8_t> bytes = test::BootFixture(golden.file);
    const image::ImageHeader h = image::ReadImageHeader(bytes);
    const image::ImageHeader& want = golden.header;
    EXPECT_EQ(h.clockHz, want.clockHz) << golden.file;
    EXPECT_EQ(h.clockMode, want.clockMode) << golden.file;
    EXPECT_EQ(h.checksum, want.checksum) << golden.file;
    EXPECT_EQ(h.pbase, want.pbase) << golden.file;
    EXPECT_EQ(h.vbase, want.vbase) << golden.file;
    EXPECT_EQ(h.dbase, want.dbase) << golden.file;
    EXPECT_EQ(h.pcurr, want.pcurr) << golden.file;
    EXPECT_EQ(h.dcurr, want.dcurr) << golden.file;

    // Filled with $A5 so that a byte the writer skips shows up. Over zeros, a forgotten high byte
    // of pbase ($0010) would go unnoticed.
    std::vector<uint8_t> written(image::kImageHeaderBytes, 0xA5);
    image::WriteImageHeader(h, written);
    EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin(), bytes.begin() + image::kImageHeaderBytes)) << golden.file;
  }
}

// Hub RAM is compared in two parts: the file's own bytes from address 0, then all that follows
// them, long by long.
TEST(ProgramImage, ABinaryIsDownloadedWithZerosAfterItAndTheStackMarkersBelowDbase) {
  for (const char* file : {"launch1.binary", "launch2.binary", "launch3.binary", "hello.binary"}) {
    std::vector<uint8_t> bytes = test::BootFixture(file);
    std::string error;
    auto image = image::CheckProgramImage(bytes, image::ImageKind::kBinary, error);
    // The test has to stop here on failure, as the lines below use the image.
    ASSERT_TRUE(image) << file << ": " << error;
    ASSERT_EQ(image->hubRam.size(), 0x8000u);
    const uint32_t dbase = image->header.dbase;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image->hubRam.begin())) << file;
    // Steps of four fit because a binary is a whole number of longs. launch1.binary has 36 bytes
    // ($24) and its dbase is $2C, so the markers are the first two longs after the file, at $24
    // and $28, and zeros follow from $2C on.
    for (uint32_t at = static_cast<uint32_t>(bytes.size()); at < 0x8000; at += 4) {
      uint32_t want = at == dbase - 8 || at == dbase - 4 ? image::kStackMarker : 0;
      // An assertion that ends the test at the first wrong long, instead of reporting thousands of
      // them.
      ASSERT_EQ(p8x32a::LittleEndianLong(&image->hubRam[at]), want) << file << " at $" << std::hex << at;
    }
  }
}

// The compiler's EEPROM image is the RAM the booter programs into the EEPROM
// after a download: byte for byte what a download of the binary leaves.
TEST(ProgramImage, TheDownloadedBinaryIsTheEepromImage) {
  std::string error;
  auto eeprom = image::CheckProgramImage(test::BootFixture("hello.eeprom"), image::ImageKind::kEeprom, error);
  ASSERT_TRUE(eeprom) << error;
  // An EEPROM image is already full size and is taken as it stands; only a binary has to be filled
  // up.
  EXPECT_EQ(eeprom->hubRam, test::BootFixture("hello.eeprom"));
  EXPECT_EQ(image::DownloadedHubRam(test::BootFixture("hello.binary")), test::BootFixture("hello.eeprom"));
}

TEST(ProgramImage, SealingGivesTheCompilersChecksum) {
  for (const char* file : {"launch1.binary", "launch2.binary", "launch3.binary", "hello.binary"}) {
    std::vector<uint8_t> bytes = test::BootFixture(file);
    const uint8_t want = bytes[image::kChecksumOffset];
    // The old checksum is made wrong first, so sealing has to work it out afresh and must not
    // count the value it finds there. The sum wraps at 256: launch1's $EC becomes $41.
    bytes[image::kChecksumOffset] = static_cast<uint8_t>(want + 0x55);
    image::SealChecksum(bytes);
    EXPECT_EQ(bytes[image::kChecksumOffset], want) << file;
  }
}

// Each case spoils a good image in one way; header changes are sealed again,
// so that the header check and not the checksum refuses them.
struct BadImage {
  const char* what;
  const char* file;
  image::ImageKind kind;
  // Changes a fresh copy of the file's bytes. The lambdas in the table capture nothing, so they
  // convert to this plain function pointer.
  void (*spoil)(std::vector<uint8_t>&);
  // Only a part of the expected message; it need not be the whole text.
  const char* message;
};

// Writes a header word with its low byte first, then makes the checksum right again: $0014 at
// offset 6 is stored as $14, $00. The table uses offset 6 for the program's start, 10 for dbase,
// 12 for pcurr and 14 for dcurr.
void SetWord(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
  image::SealChecksum(b);
}

// The numbers in the messages follow from the change. A good image sums to 0, so a checksum raised
// by one gives $01, and a 2 put over a zero byte gives $02. In launch3, pcurr may lie from $0010
// up to but not including $0038, so $0038 itself is refused. In launch1, vbase is $0024 and the
// two stack markers below dbase take 8 bytes, so $002C is the lowest dbase that fits and $0028 is
// too low.
const BadImage kBad[] = {
    {"shorter than a header", "launch1.binary", image::ImageKind::kBinary, [](auto& b) { b.resize(12); },
     "it is 12 bytes, too short for the 16-byte header"},
    {"larger than hub RAM", "hello.binary", image::ImageKind::kBinary, [](auto& b) { b.resize(0x8004); },
     "it is 32772 bytes, more than the 32768 bytes of hub RAM"},
    {"a part of a long", "launch1.binary", image::ImageKind::kBinary, [](auto& b) { b.push_back(0); },
     "it is 37 bytes, not a whole number of longs"},
    {"a short EEPROM image", "hello.eeprom", image::ImageKind::kEeprom, [](auto& b) { b.pop_back(); },
     "it is 32767 bytes; an EEPROM image has 32768"},
    {"a binary cut short", "hello.binary", image::ImageKind::kBinary, [](auto& b) { b.resize(0x200); },
     "it ends at $0200, before its code does (vbase $03B8)"},
    {"a bad checksum", "launch2.binary", image::ImageKind::kBinary, [](auto& b) { ++b[image::kChecksumOffset]; },
     "it has a bad checksum: its bytes sum to $01 modulo 256, not to 0"},
    {"a changed byte past a binary's code", "hello.eeprom", image::ImageKind::kEeprom, [](auto& b) { b[0x7000] = 2; },
     "it has a bad checksum: its bytes sum to $02"},
    {"the program elsewhere", "launch1.binary", image::ImageKind::kBinary, [](auto& b) { SetWord(b, 6, 0x0014); },
     "its header puts the program at $0014; the booter starts only a program at $0010"},
    {"dbase past hub RAM", "launch1.binary", image::ImageKind::kBinary, [](auto& b) { SetWord(b, 10, 0x9000); },
     "its header's dbase ($9000) points outside hub RAM"},
    {"dcurr past hub RAM", "hello.eeprom", image::ImageKind::kEeprom, [](auto& b) { SetWord(b, 14, 0x8000); },
     "its header's dcurr ($8000) points outside hub RAM"},
    {"pcurr before the code", "launch3.binary", image::ImageKind::kBinary, [](auto& b) { SetWord(b, 12, 0x0008); },
     "its header's pcurr ($0008) does not point into the program's code ($0010 to $0038)"},
    {"pcurr at the variables", "launch3.binary", image::ImageKind::kBinary, [](auto& b) { SetWord(b, 12, 0x0038); },
     "its header's pcurr ($0038) does not point into"},
    {"no room for the first frame", "launch1.binary", image::ImageKind::kBinary, [](auto& b) { SetWord(b, 10, 0x0028); },
     "its header's dbase ($0028) leaves no room for the first call's frame after vbase ($0024)"},
    {"the stack below dbase", "launch1.binary", image::ImageKind::kBinary, [](auto& b) { SetWord(b, 14, 0x0028); },
     "its header's dcurr ($0028) lies below dbase ($002C)"},
};

TEST(ProgramImage, RefusesABadImageWithAMessageThatSaysWhy) {
  for (const BadImage& bad : kBad) {
    std::vector<uint8_t> bytes = test::BootFixture(bad.file);
    bad.spoil(bytes);
    std::string error;
    // The kind comes from the table and not from the file's name, as the check is given only
    // bytes.
    EXPECT_FALSE(image::CheckProgramImage(bytes, bad.kind, error)) << bad.what;
    EXPECT_NE(error.find(bad.message), std::string::npos) << bad.what << ": " << error;
  }
}

// Only the last ending counts, in capitals or not: a dot in a folder's name does no harm,
// hello.binary.spin is a source, and a bare "binary" without a dot is no image.
TEST(ProgramImage, AFileIsAnImageByItsName) {
  const std::pair<const char*, std::optional<image::ImageKind>> cases[] = {
      {"hello.binary", image::ImageKind::kBinary}, {"dir.x/HELLO.Binary", image::ImageKind::kBinary},
      {"hello.eeprom", image::ImageKind::kEeprom}, {"HELLO.EEPROM", image::ImageKind::kEeprom},
      {"hello.spin", std::nullopt},         {"binary", std::nullopt},
      {"hello.binary.spin", std::nullopt},  {"hello.eep", std::nullopt},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(image::ImageKindOfName(name), kind) << name;
}

// The tests' own images are made as the compiler makes launch1.binary.
TEST(ProgramImage, TheTestsLauncherIsTheCompilersForTheSameDatBlock) {
  // The four bytes are one long, $5C7C0000, low byte first. The whole file is compared, so the
  // launcher's header and checksum must agree with the compiler's too.
  EXPECT_EQ(test::LauncherImage({0x00, 0x00, 0x7C, 0x5C}), test::BootFixture("launch1.binary"));  // jmp #entry
  std::string error;
  // A longer block must also pass every check: 2000 bytes are 500 whole longs, and the header and
  // checksum have to follow the new size and contents.
  EXPECT_TRUE(image::CheckProgramImage(test::LauncherImage(std::vector<uint8_t>(2000, 0xA5)), image::ImageKind::kBinary, error))
      << error;
}

}  // namespace
}  // namespace owlet::sim
