// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a cog that runs ahead of the others keeps to undo its run: the old
// value of each RAM long it wrote, with the edge of the write. A COGSTOP or
// COGINIT of another cog that lands at an edge the cog has already passed
// takes back every write after that edge, so the stopped cog's RAM is what
// the chip's would be. Writes at edges no other cog can reach any more are
// forgotten.

#include <array>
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
  void SetTail(const Undo* tail) { end_ = static_cast<uint32_t>(tail - entries_.data()); }
  void Add(uint64_t edge, uint32_t address, uint32_t old) { entries_[end_++] = {edge, address, old}; }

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
