// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/hub.h"

#include "p8x32a/byte_order.h"

namespace owlet::sim {

namespace {

bool InRam(uint32_t address) { return (address & 0xFFFF) < kHubRamSize; }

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
  return 7;
}

}  // namespace

Hub::Hub() : rom_(kRomImage) {}

uint8_t Hub::ReadByte(uint32_t address) const {
  return static_cast<uint8_t>(ReadLong(address) >> (8 * (address & 3)));
}

uint16_t Hub::ReadWord(uint32_t address) const {
  return static_cast<uint16_t>(ReadLong(address) >> (8 * (address & 2)));
}

uint32_t Hub::ReadLong(uint32_t address) const {
  uint32_t a = address & 0xFFFC;
  if (!InRam(a)) return rom_[(a - kHubRamSize) >> 2];
  return p8x32a::LittleEndianLong(&ram_[a]);
}

void Hub::WriteByte(uint32_t address, uint8_t value) {
  if (InRam(address)) ram_[address & 0x7FFF] = value;
}

void Hub::WriteWord(uint32_t address, uint16_t value) {
  uint32_t a = address & 0xFFFE;
  if (!InRam(a)) return;
  ram_[a] = static_cast<uint8_t>(value);
  ram_[a + 1] = static_cast<uint8_t>(value >> 8);
}

void Hub::WriteLong(uint32_t address, uint32_t value) {
  uint32_t a = address & 0xFFFC;
  if (!InRam(a)) return;
  for (uint32_t i = 0; i < 4; ++i) ram_[a + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Hub::LoadLong(uint32_t address) const {
  uint32_t v = ReadLong(address);
  return InRam(address & 0xFFFC) ? v : Unscramble(v);
}

uint32_t Hub::Transfer(uint32_t size, bool write, uint32_t address, uint32_t data) {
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
  op &= 7;
  uint8_t& table = (op & 4) ? lockE_ : cogE_;
  bool all = table == 0xFF;
  uint32_t num = ((op == 2 && (d & 8)) || op == 4) ? FirstFree(table) : (d & 7);
  auto bit = static_cast<uint8_t>(1u << num);
  SysResult r;
  r.q = op == 1 ? static_cast<uint32_t>(cog) : num;
  bool oldLock = lockState_ & (1u << (d & 7));
  switch (op) {
    case 0: cfg_ = static_cast<uint8_t>(d); break;
    case 2:
      if (!((d & 8) && all)) {
        r.start = static_cast<int>(num);
        r.ptr = d >> 4;
      }
      table = static_cast<uint8_t>(table | bit);
      break;
    case 3:
      table = static_cast<uint8_t>(table & ~bit);
      r.stop = static_cast<int>(num);
      break;
    case 4: table = static_cast<uint8_t>(table | bit); break;
    case 5: table = static_cast<uint8_t>(table & ~bit); break;
    case 6: lockState_ = static_cast<uint8_t>(lockState_ | bit); break;
    case 7: lockState_ = static_cast<uint8_t>(lockState_ & ~bit); break;
    default: break;
  }
  sysC_ = op >= 6 ? oldLock : all;
  return r;
}

void Hub::Reset() {
  cogE_ = 1;
  lockE_ = 0;
  cfg_ = 0;  // sys_c, like the locks' states, is not reset
}

}  // namespace owlet::sim
