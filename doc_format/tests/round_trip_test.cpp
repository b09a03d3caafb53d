#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/json_parse.hpp"
#include "doc_format/content.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/read_document.hpp"
#include "doc_format/tests/document_generator.hpp"

namespace doc_format {
namespace {

// Where the written forms of two documents part, for a readable failure.
std::string first_difference(const layout::model::Document& a, const layout::model::Document& b) {
    std::string x;
    std::string y;
    if (!write_document_json(a, x) || !write_document_json(b, y)) return "not writable";
    const auto at =
        static_cast<std::size_t>(std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin());
    const std::size_t from = at < 80 ? 0 : at - 80;
    return x.substr(from, 160) + "\n  instead of\n" + y.substr(from, 160);
}

// Generated documents that the limits leave alone are written, read back equal and written again to the
// same bytes, pictures and all.
TEST(RoundTrip, GeneratedDocumentsReadBackEqualAndWriteTheSameBytes) {
    constexpr std::array<std::uint64_t, 12> seeds = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 0x5eed};
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        layout::model::Document document = fixtures::generated_document(seed);
        layout::model::Document checked = document;
        ASSERT_TRUE(check_document(checked).has_value());
        ASSERT_TRUE(checked == document)
            << "the generator left the limits' ranges: " << first_difference(checked, document);

        DocumentState state = document_from_layout(document);
        auto first = write_content(state, {});
        ASSERT_TRUE(first.has_value()) << first.error().to_string();
        auto parsed = base::json::parse(first->content);
        ASSERT_TRUE(parsed.has_value());
        auto read = read_content(parsed->value, first->chunks);
        ASSERT_TRUE(read.has_value()) << read.error();
        EXPECT_TRUE(read->layout == document);
        // Pictures come back sharing the chunks' buffers rather than copies of them.
        for (const auto& asset : read->layout.assets)
            EXPECT_EQ(asset.data.shared(), first->chunks.begin()->second.bytes);

        auto second = write_content(*read, {});
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(first->content, second->content);
        EXPECT_EQ(first->chunks.size(), second->chunks.size());
    }
}

}  // namespace
}  // namespace doc_format
