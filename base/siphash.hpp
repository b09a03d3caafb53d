#pragma once

#include <cstdint>
#include <string_view>

namespace base {

// SipHash-1-3 with both keys zero, fed in pieces: a stable hash of keys and names, not a defence against
// chosen inputs.
class SipHash13 {
  public:
    void write(std::string_view bytes);
    void write_u64(std::uint64_t value);
    std::uint64_t finish() const;

  private:
    void compress(std::uint64_t m);
    std::uint64_t v0_ = 0x736f6d6570736575ull;
    std::uint64_t v1_ = 0x646f72616e646f6dull;
    std::uint64_t v2_ = 0x6c7967656e657261ull;
    std::uint64_t v3_ = 0x7465646279746573ull;
    std::uint64_t tail_ = 0;
    unsigned tail_bytes_ = 0;
    std::uint64_t length_ = 0;
};

// The whole of `bytes` at once.
std::uint64_t siphash13(std::string_view bytes);

}  // namespace base
