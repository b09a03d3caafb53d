#include "base/siphash.hpp"

#include <bit>

namespace base {

namespace {

void round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
}

}  // namespace

void SipHash13::compress(std::uint64_t m) {
    v3_ ^= m;
    round(v0_, v1_, v2_, v3_);
    v0_ ^= m;
}

void SipHash13::write(std::string_view bytes) {
    const auto put = [this](unsigned char byte) {
        tail_ |= static_cast<std::uint64_t>(byte) << (8 * tail_bytes_);
        ++length_;
        if (++tail_bytes_ == 8) {
            compress(tail_);
            tail_ = 0;
            tail_bytes_ = 0;
        }
    };
    std::size_t at = 0;
    while (at < bytes.size() && tail_bytes_ != 0) put(static_cast<unsigned char>(bytes[at++]));
    // Whole blocks go in eight bytes at a time, little-endian, as the tail would gather them.
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t block = 0;
        for (int i = 0; i < 8; ++i)
            block |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        compress(block);
        length_ += 8;
    }
    while (at < bytes.size()) put(static_cast<unsigned char>(bytes[at++]));
}

void SipHash13::write_u64(std::uint64_t value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    write(std::string_view(bytes, 8));
}

std::uint64_t SipHash13::finish() const {
    std::uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
    const std::uint64_t b = (length_ << 56) | tail_;
    v3 ^= b;
    round(v0, v1, v2, v3);
    v0 ^= b;
    v2 ^= 0xFF;
    round(v0, v1, v2, v3);
    round(v0, v1, v2, v3);
    round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

std::uint64_t siphash13(std::string_view bytes) {
    SipHash13 hash;
    hash.write(bytes);
    return hash.finish();
}

}  // namespace base
