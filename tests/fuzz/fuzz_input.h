#pragma once
// A harness's input read from the front: what is asked for past its end
// reads as zeros, or as nothing at all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace owlet::fuzz {

class Input {
public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return pos_ >= size_; }
  uint8_t Byte() { return AtEnd() ? 0 : data_[pos_++]; }
  // Two bytes, the low one first.
  int Word() {
    const int low = Byte();
    return low | Byte() << 8;
  }
  // Copies up to n bytes into buffer; how many there were.
  size_t Take(uint8_t* buffer, size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    std::copy_n(data_ + pos_, n, buffer);
    pos_ += n;
    return n;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> out(std::min(n, size_ - std::min(pos_, size_)));
    Take(out.data(), out.size());
    return out;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace owlet::fuzz
