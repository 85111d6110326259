#pragma once
// Bytes from a string, as a script gives them, for the tests of the key
// decoder and the line editor; never a time-out.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "console/key_decoder.h"

namespace astrotab::test {

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int Next(bool) override {
    if (!back_.empty()) {
      const int b = back_.back();
      back_.pop_back();
      return b;
    }
    if (at_ >= bytes_.size()) return kEndOfInput;
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  void PutBack(int byte) override { back_.push_back(byte); }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  std::vector<int> back_;
};

}  // namespace astrotab::test
