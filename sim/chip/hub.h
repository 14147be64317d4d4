#pragma once
// Hub memory and the hub's shared resources (locks, the cog table) as one cog
// sees them. Only RAM is kept: the ROM half of the address space reads as
// zeros, since nothing the debugger shows depends on its tables.

#include <array>
#include <cstdint>

namespace owlet::sim {

inline constexpr uint32_t kHubRamSize = 0x8000;
inline constexpr int kLockCount = 8;
inline constexpr int kCogCount = 8;

class Hub {
public:
  uint8_t ReadByte(uint32_t address) const;
  uint16_t ReadWord(uint32_t address) const;
  uint32_t ReadLong(uint32_t address) const;
  void WriteByte(uint32_t address, uint8_t value);
  void WriteWord(uint32_t address, uint16_t value);
  void WriteLong(uint32_t address, uint32_t value);

  void Clear();
  const std::array<uint8_t, kHubRamSize>& Ram() const { return ram_; }

  // Locks: a lock is allocated (locknew/lockret) and set or clear
  // (lockset/lockclr). LockNew returns -1 when every lock is taken.
  int LockNew();
  void LockReturn(int id);
  bool LockSet(int id);    // returns the previous state
  bool LockClear(int id);  // returns the previous state

  // Which cogs run. Only one cog is simulated; the others are bookkeeping so
  // that coginit/cogstop give the answers a program expects.
  int CogStartFree();  // -1 when all eight run
  void CogMark(int id, bool running);
  void ResetShared(int ownCog);

private:
  std::array<uint8_t, kHubRamSize> ram_{};
  uint8_t locksAllocated_ = 0;
  uint8_t locksSet_ = 0;
  uint8_t cogsRunning_ = 0;
};

}  // namespace owlet::sim
