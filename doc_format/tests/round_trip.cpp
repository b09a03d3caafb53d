#include "doc_format/tests/round_trip.hpp"

#include <gtest/gtest.h>

#include "base/json_parse.hpp"
#include "doc_format/read_document.hpp"

namespace doc_format::fixtures {

std::optional<RoundTrip> round_trip(const layout::model::Document& document) {
    auto first = write_content(document_from_layout(document), {});
    if (!first) {
        ADD_FAILURE() << first.error().to_string();
        return std::nullopt;
    }
    auto parsed = base::json::parse(first->content);
    if (!parsed) {
        ADD_FAILURE() << "the content written is not JSON";
        return std::nullopt;
    }
    auto read = read_content(parsed->value, first->chunks);
    if (!read) {
        ADD_FAILURE() << read.error();
        return std::nullopt;
    }
    EXPECT_TRUE(read->layout == document);
    auto second = write_content(*read, {});
    if (!second) {
        ADD_FAILURE() << second.error().to_string();
        return std::nullopt;
    }
    EXPECT_EQ(first->content, second->content);
    EXPECT_EQ(first->chunks.size(), second->chunks.size());
    return RoundTrip{std::move(*first), std::move(*read)};
}

}  // namespace doc_format::fixtures
