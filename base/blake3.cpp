#include "base/blake3.hpp"

namespace base {

Blake3::Blake3() {
    blake3_hasher_init(&state_);
}

void Blake3::update(std::span<const std::uint8_t> bytes) {
    blake3_hasher_update(&state_, bytes.data(), bytes.size());
}

void Blake3::update(std::string_view bytes) {
    blake3_hasher_update(&state_, bytes.data(), bytes.size());
}

Blake3Digest Blake3::finish() const {
    Blake3Digest digest;
    blake3_hasher_finalize(&state_, digest.data(), digest.size());
    return digest;
}

Blake3Digest blake3(std::span<const std::uint8_t> bytes) {
    Blake3 h;
    h.update(bytes);
    return h.finish();
}

Blake3Digest blake3(std::string_view bytes) {
    Blake3 h;
    h.update(bytes);
    return h.finish();
}

std::string to_hex(const Blake3Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (std::uint8_t byte : digest) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

}  // namespace base
