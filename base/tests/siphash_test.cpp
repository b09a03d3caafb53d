#include "base/siphash.hpp"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
