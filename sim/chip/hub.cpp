#include "sim/chip/hub.h"

#include "core/byte_order.h"

namespace owlet::sim {

namespace {
bool InRam(uint32_t address) { return (address & 0xFFFF) < kHubRamSize; }
}  // namespace

uint8_t Hub::ReadByte(uint32_t address) const {
  return InRam(address) ? ram_[address & 0x7FFF] : 0;
}

uint16_t Hub::ReadWord(uint32_t address) const {
  uint32_t a = address & 0xFFFE;
  if (!InRam(a)) return 0;
  return static_cast<uint16_t>(ram_[a] | (ram_[a + 1] << 8));
}

uint32_t Hub::ReadLong(uint32_t address) const {
  uint32_t a = address & 0xFFFC;
  if (!InRam(a)) return 0;
  return LittleEndianLong(&ram_[a]);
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
  for (int i = 0; i < 4; ++i) ram_[a + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Hub::Clear() { ram_.fill(0); }

int Hub::LockNew() {
  for (int id = 0; id < kLockCount; ++id) {
    if (!(locksAllocated_ & (1u << id))) {
      locksAllocated_ = static_cast<uint8_t>(locksAllocated_ | (1u << id));
      return id;
    }
  }
  return -1;
}

void Hub::LockReturn(int id) {
  locksAllocated_ = static_cast<uint8_t>(locksAllocated_ & ~(1u << (id & 7)));
}

bool Hub::LockSet(int id) {
  uint8_t bit = static_cast<uint8_t>(1u << (id & 7));
  bool was = locksSet_ & bit;
  locksSet_ = static_cast<uint8_t>(locksSet_ | bit);
  return was;
}

bool Hub::LockClear(int id) {
  uint8_t bit = static_cast<uint8_t>(1u << (id & 7));
  bool was = locksSet_ & bit;
  locksSet_ = static_cast<uint8_t>(locksSet_ & ~bit);
  return was;
}

int Hub::CogStartFree() {
  for (int id = 0; id < kCogCount; ++id) {
    if (!(cogsRunning_ & (1u << id))) {
      CogMark(id, true);
      return id;
    }
  }
  return -1;
}

void Hub::CogMark(int id, bool running) {
  uint8_t bit = static_cast<uint8_t>(1u << (id & 7));
  cogsRunning_ = static_cast<uint8_t>(running ? (cogsRunning_ | bit) : (cogsRunning_ & ~bit));
}

void Hub::ResetShared(int ownCog) {
  locksAllocated_ = 0;
  locksSet_ = 0;
  // The Spin interpreter of the top object keeps cog 0 busy.
  cogsRunning_ = 0;
  CogMark(0, true);
  CogMark(ownCog, true);
}

}  // namespace owlet::sim
