// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a cog that runs ahead of the others keeps to undo its run: the old
// value of each RAM long it wrote, with the edge of the write. A COGSTOP or
// COGINIT of another cog that lands at an edge the cog has already passed
// takes back every write after that edge (RollBack), so the stopped cog's
// RAM is what the chip's would be. Writes at edges no other cog can reach
// any more are forgotten (Trim).
//
// Who may do what with it:
// - the run-ahead (run_ahead.cpp) trims it to the cog's horizon before each
//   run, and stops the run when it is full;
// - the fast loop appends through Tail (one write at most per instruction,
//   so it runs no more instructions than there is Room for), the flight
//   through Add (the run-ahead begins a flight only with room left, and a
//   flight writes one long at most);
// - a cog's stop or start (enables.cpp) and the chip's reset roll it back;
// - the caller's controls between runs (Chip::Pause, Resume, Step,
//   WriteRegister) clear it: they serve the kernel stand-in, which runs its
//   cog alone, so no stop can come from another cog, and a paused cog stands
//   at the chip's clock with no write past it.

#include <array>
#include <cassert>
#include <cstdint>

namespace owlet::sim {

struct Undo {
  uint64_t edge;  // the write's clock
  uint32_t address;
  uint32_t old;
};

class UndoLog {
public:
  static constexpr uint32_t kCapacity = 1024;

  // Free entries: the most writes the cog may make before it trims again.
  uint32_t Room() const { return kCapacity - end_; }
  bool Empty() const { return begin_ == end_; }
  // Where the next entry goes; the fast loop appends through it and hands
  // back how far it got.
  Undo* Tail() { return &entries_[end_]; }
  void SetTail(const Undo* tail) {
    end_ = static_cast<uint32_t>(tail - entries_.data());
    assert(end_ <= kCapacity);
  }
  void Add(uint64_t edge, uint32_t address, uint32_t old) {
    assert(end_ < kCapacity && "a flight begins only with room left in the log");
    entries_[end_++] = {edge, address, old};
  }

  // Forgets the writes at edges up to `edge`.
  void Trim(uint64_t edge) {
    if (begin_ == end_ || entries_[end_ - 1].edge <= edge) {
      begin_ = end_ = 0;
      return;
    }
    while (entries_[begin_].edge <= edge) ++begin_;
    uint32_t n = end_ - begin_;
    if (begin_ > 0 && n <= begin_) {  // moves no more than it frees
      for (uint32_t i = 0; i < n; ++i) entries_[i] = entries_[begin_ + i];
      begin_ = 0;
      end_ = n;
    }
  }

  // Puts back what the writes after `edge` overwrote, and forgets them all.
  template <class Ram>
  void RollBack(Ram& ram, uint64_t edge) {
    while (end_ > begin_ && entries_[end_ - 1].edge > edge) {
      --end_;
      ram[entries_[end_].address] = entries_[end_].old;
    }
    Clear();
  }

  void Clear() { begin_ = end_ = 0; }

private:
  std::array<Undo, kCapacity> entries_;
  uint32_t begin_ = 0, end_ = 0;
};

}  // namespace owlet::sim
