#include "base/siphash.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Fed in two pieces split anywhere, the hash is the hash of the whole: the tail carried across pieces
// and the length byte of the last block must not depend on how the bytes came.
TEST(SipHash13, PiecesHashLikeTheWhole) {
    const std::string text = "The quick brown fox jumps over the lazy dog, 0123456789";
    const std::uint64_t whole = base::siphash13(text);
    for (std::size_t split = 0; split <= text.size(); ++split) {
        base::SipHash13 hash;
        hash.write(std::string_view(text).substr(0, split));
        hash.write(std::string_view(text).substr(split));
        EXPECT_EQ(hash.finish(), whole) << split;
    }
    EXPECT_NE(base::siphash13("a"), base::siphash13("b"));
    EXPECT_NE(base::siphash13(""), base::siphash13(std::string(1, '\0')));
}

// The keys made before are kept in stored files and caches: the hash of any length, whole blocks or a
// tail, stays what it was.
TEST(SipHash13, KeepsItsValues) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
    const std::pair<std::size_t, std::uint64_t> known[] = {
        {0, 0xd1fba762150c532cull},   {1, 0x26144e6cff3ac45cull},  {7, 0xdf736fc88c20792aull},
        {8, 0x13c8df4ec019b503ull},   {9, 0xdfb5eb7cc3223b49ull},  {15, 0xbeba3cf576457485ull},
        {16, 0x610125500b21b982ull},  {17, 0xfa02bdcf2ab24ba9ull}, {63, 0x539a364b1819300aull},
        {100, 0xb9942dc417fefd64ull},
    };
    for (const auto& [size, hash] : known) {
        EXPECT_EQ(base::siphash13(std::string_view(bytes).substr(0, size)), hash) << size;
        // Three bytes first, so that the whole blocks after them start inside one.
        base::SipHash13 pieces;
        pieces.write(std::string_view(bytes).substr(0, std::min<std::size_t>(size, 3)));
        if (size > 3) pieces.write(std::string_view(bytes).substr(3, size - 3));
        EXPECT_EQ(pieces.finish(), hash) << size;
    }
}

}  // namespace
