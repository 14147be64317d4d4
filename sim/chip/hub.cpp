// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/hub.h"

#include "p8x32a/byte_order.h"
#include "p8x32a/instruction.h"

namespace owlet::sim {

namespace {

// Hub addresses wrap at the hub's 64 KB; longs and words are aligned.
constexpr uint32_t kHubMask = p8x32a::kHubBytes - 1;
constexpr uint32_t kLongMask = kHubMask & ~3u, kWordMask = kHubMask & ~1u;

bool InRam(uint32_t address) { return (address & kHubMask) < kHubRamSize; }

// hub.v's unscrambling of ROM data for a cog's load: bit i of the result is
// bit kFrom[i] of the stored long.
constexpr int kFrom[32] = {10, 26, 24, 29, 27, 13, 22, 28, 2,  25, 18, 9,  5,  16, 31, 23,
                           1,  30, 14, 0,  11, 8,  15, 20, 17, 4,  19, 6,  12, 21, 7,  3};

uint32_t Unscramble(uint32_t v) {
  uint32_t r = 0;
  for (int i = 0; i < 32; ++i) r |= ((v >> kFrom[i]) & 1u) << i;
  return r;
}

}  // namespace

// The inverse of Unscramble. It holds because kFrom names each bit position exactly once; a
// repeated entry would lose a bit.
uint32_t ScrambledForLoad(uint32_t v) {
  uint32_t r = 0;
  for (int i = 0; i < 32; ++i) r |= ((v >> i) & 1u) << kFrom[i];
  return r;
}

namespace {

// The first free entry (bits 0..6), 7 when those are all taken.
uint32_t FirstFree(uint8_t taken) {
  for (uint32_t i = 0; i < 7; ++i)
    if (!(taken & (1u << i))) return i;
  // Entry 7 is returned whether or not it is taken, so the caller must test for a full table
  // itself.
  return 7;
}

}  // namespace

Hub::Hub() : rom_(kRomImage) {}

uint8_t Hub::ReadByte(uint32_t address) const {
  return static_cast<uint8_t>(ReadLong(address) >> (8 * (address & 3)));
}

uint16_t Hub::ReadWord(uint32_t address) const {
  // Bit 0 of the address is ignored: address 3 reads the word in bytes 2 and 3.
  return static_cast<uint16_t>(ReadLong(address) >> (8 * (address & 2)));
}

uint32_t Hub::ReadLong(uint32_t address) const {
  uint32_t a = address & kLongMask;
  if (!InRam(a)) return rom_[(a - kHubRamSize) >> 2];
  return p8x32a::LittleEndianLong(&ram_[a]);
}

void Hub::WriteByte(uint32_t address, uint8_t value) {
  if (InRam(address)) ram_[address & (kHubRamSize - 1)] = value;
}

void Hub::WriteWord(uint32_t address, uint16_t value) {
  uint32_t a = address & kWordMask;
  if (!InRam(a)) return;
  ram_[a] = static_cast<uint8_t>(value);
  ram_[a + 1] = static_cast<uint8_t>(value >> 8);
}

void Hub::WriteLong(uint32_t address, uint32_t value) {
  uint32_t a = address & kLongMask;
  if (!InRam(a)) return;
  for (uint32_t i = 0; i < 4; ++i) ram_[a + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Hub::LoadLong(uint32_t address) const {
  uint32_t v = ReadLong(address);
  return InRam(address & kLongMask) ? v : Unscramble(v);
}

uint32_t Hub::Transfer(uint32_t size, bool write, uint32_t address, uint32_t data) {
  // Taken before the write, since a write returns the old data too. A word at address 6 is the
  // upper half of the long at 4, shifted down by 16 and zero-extended.
  uint32_t old = ReadLong(address);
  uint32_t q = size == 4 ? old : size == 2 ? (old >> (8 * (address & 2))) & 0xFFFF : (old >> (8 * (address & 3))) & 0xFF;
  if (write) {
    if (size == 4) WriteLong(address, data);
    if (size == 2) WriteWord(address, static_cast<uint16_t>(data));
    if (size == 1) WriteByte(address, static_cast<uint8_t>(data));
  }
  return q;
}

SysResult Hub::System(uint32_t op, uint32_t d, int cog) {
  using namespace p8x32a;
  op &= 7;
  // The lock operations work on the locks' table, the others on the cogs'.
  const bool onLocks = op >= kLocknew;
  uint8_t& table = onLocks ? lockE_ : cogE_;
  const bool all = table == 0xFF;
  // COGINIT with D's bit 3 (COGNEW) and LOCKNEW take the first free entry.
  const bool firstFree = (op == kCoginit && (d & 8)) || op == kLocknew;
  const uint32_t num = firstFree ? FirstFree(table) : (d & 7);
  auto bit = static_cast<uint8_t>(1u << num);
  SysResult r;
  r.q = op == kCogid ? static_cast<uint32_t>(cog) : num;
  const bool oldLock = lockState_ & (1u << (d & 7));
  switch (op) {
    case kClkset: cfg_ = static_cast<uint8_t>(d); break;
    case kCoginit:
      if (!((d & 8) && all)) {
        r.start = static_cast<int>(num);
        r.ptr = d >> 4;
      }
      table = static_cast<uint8_t>(table | bit);
      break;
    case kCogstop:
      table = static_cast<uint8_t>(table & ~bit);
      r.stop = static_cast<int>(num);
      break;
    case kLocknew: table = static_cast<uint8_t>(table | bit); break;
    case kLockret: table = static_cast<uint8_t>(table & ~bit); break;
    case kLockset: lockState_ = static_cast<uint8_t>(lockState_ | bit); break;
    case kLockclr: lockState_ = static_cast<uint8_t>(lockState_ & ~bit); break;
    default: break;
  }
  sysC_ = op >= kLockset ? oldLock : all;
  return r;
}

void Hub::Reset() {
  cogE_ = 1;
  lockE_ = 0;
  cfg_ = 0;  // sys_c, like the locks' states, is not reset
}

}  // namespace owlet::sim
