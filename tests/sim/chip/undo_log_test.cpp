// SPDX-License-Identifier: GPL-3.0-or-later
// The undo log of a cog that runs ahead, on its own: a roll-back puts back
// what the writes after an edge overwrote (the oldest value of a long
// written twice), keeps what came before, and leaves the log empty; a trim
// forgets the writes no stop can reach any more and gives their room back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "sim/chip/undo_log.h"

namespace owlet::sim {
namespace {

using Ram = std::array<uint32_t, 16>;

// Writes `value` to ram[address] at `edge`, noting the old long.
void Write(UndoLog& log, Ram& ram, uint64_t edge, uint32_t address, uint32_t value) {
  log.Add(edge, address, ram[address]);
  ram[address] = value;
}

TEST(UndoLog, RollBackPutsBackTheWritesAfterTheEdgeOnly) {
  UndoLog log;
  Ram ram{};
  Write(log, ram, 10, 1, 0x11);
  Write(log, ram, 20, 2, 0x22);
  Write(log, ram, 30, 2, 0x33);  // the same long again
  Write(log, ram, 40, 3, 0x44);
  log.RollBack(ram, 20);
  EXPECT_EQ(ram[1], 0x11u);
  EXPECT_EQ(ram[2], 0x22u) << "the write at the edge itself stands";
  EXPECT_EQ(ram[3], 0u);
  EXPECT_TRUE(log.Empty());
  EXPECT_EQ(log.Room(), UndoLog::kCapacity);

  UndoLog again;
  Ram twice{};
  Write(again, twice, 5, 7, 1);
  Write(again, twice, 6, 7, 2);
  again.RollBack(twice, 0);
  EXPECT_EQ(twice[7], 0u) << "a long written twice gets its oldest value back";
}

TEST(UndoLog, TrimForgetsWhatNoStopCanReach) {
  UndoLog log;
  Ram ram{};
  Write(log, ram, 10, 1, 0x11);
  Write(log, ram, 20, 2, 0x22);
  Write(log, ram, 30, 3, 0x33);
  log.Trim(20);
  log.RollBack(ram, 0);
  EXPECT_EQ(ram[1], 0x11u) << "forgotten: no longer undone";
  EXPECT_EQ(ram[2], 0x22u);
  EXPECT_EQ(ram[3], 0u) << "kept: undone";

  UndoLog all;
  Write(all, ram, 10, 4, 0x44);
  all.Trim(10);
  EXPECT_TRUE(all.Empty());
  EXPECT_EQ(all.Room(), UndoLog::kCapacity);
}

// The run-ahead trims before each run: a cog that keeps running ahead of a
// horizon that moves on never fills its log.
TEST(UndoLog, TrimGivesTheRoomOfWhatItForgetsBack) {
  UndoLog log;
  Ram ram{};
  uint64_t edge = 0;
  for (int round = 0; round < 10; ++round) {
    while (log.Room() > 0) {
      ++edge;
      Write(log, ram, edge, static_cast<uint32_t>(edge % ram.size()), static_cast<uint32_t>(edge));
    }
    log.Trim(edge - UndoLog::kCapacity / 4);  // all but the last quarter
    EXPECT_EQ(log.Room(), UndoLog::kCapacity - UndoLog::kCapacity / 4) << "round " << round;
  }
  // What is left are the last quarter's writes, in order: the last one
  // rolled back gives its long the value written sixteen edges before.
  const uint32_t last = static_cast<uint32_t>(edge % ram.size());
  log.RollBack(ram, edge - 1);
  EXPECT_EQ(ram[last], static_cast<uint32_t>(edge - ram.size()));
  EXPECT_EQ(log.Room(), UndoLog::kCapacity);
}

// The fast loop appends through the tail and hands it back.
TEST(UndoLog, TheTailTakesEntriesAsAddDoes) {
  UndoLog log;
  Ram ram{};
  ram[5] = 0x55;
  Undo* tail = log.Tail();
  *tail++ = {12, 5, ram[5]};
  ram[5] = 0x66;
  log.SetTail(tail);
  EXPECT_EQ(log.Room(), UndoLog::kCapacity - 1);
  log.RollBack(ram, 11);
  EXPECT_EQ(ram[5], 0x55u);
}

}  // namespace
}  // namespace owlet::sim
