#include <gtest/gtest.h>

#include "quirel_app/editor/handlers/word_separators.hpp"

namespace quirel_app::editor {
namespace {

TEST(WordSeparators, WhiteSpaceAndSeparatorsEndWords) {
    const struct {
        char32_t c;
        bool word;
    } cases[] = {{U'.', false}, {U'\t', false}, {U'\u3000', false}, {U'\u00A0', false}, {U' ', false},
                 {U';', false}, {U'a', true},   {U'-', true},       {U'\u00E9', true},  {U'\u200B', true}};
    for (const auto& [c, word] : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_EQ(is_word_char(U".,;", c), word);
    }
    EXPECT_TRUE(is_word_char(U"", U'.'));
}

}  // namespace
}  // namespace quirel_app::editor
