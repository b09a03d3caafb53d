#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "doc_format/document_json.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/tests/document_generator.hpp"
#include "doc_format/tests/round_trip.hpp"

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

        const auto trip = fixtures::round_trip(document);
        ASSERT_TRUE(trip.has_value());
        // Pictures come back sharing the chunks' buffers rather than copies of them.
        for (const auto& asset : trip->read.layout.assets)
            EXPECT_EQ(asset.data.shared(), trip->first.chunks.begin()->second.bytes);
    }
}

}  // namespace
}  // namespace doc_format
