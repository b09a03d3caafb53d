#include "pdf_engine/stream_data.hpp"

#include <gtest/gtest.h>

#include "pdf_engine/tests/pdf_builder.hpp"

namespace pdf_engine {
namespace {

Dict dict_of(std::string_view text) {
    Lexer lexer{text, 0};
    auto item = parse_object(lexer, 0);
    EXPECT_TRUE(item) << text;
    return std::get<Dict>(item->value);
}

TEST(StreamData, RealTextAndNumbers) {
    EXPECT_EQ(parse_real_text("--3"), -3.0);
    EXPECT_EQ(parse_real_text(" 12.7 "), 12.7);
    EXPECT_FALSE(parse_real_text("1--2"));
    EXPECT_FALSE(parse_real_text("1e400"));
    EXPECT_FALSE(parse_real_text("3 0 R"));
    EXPECT_EQ(number_or_default("12.9", Span{0, 4}, 5), 12);
    EXPECT_EQ(number_or_default("x", Span{0, 1}, 5), 5);
}

TEST(StreamData, FindsTheDataAfterTheDictionary) {
    struct Case {
        std::string text;
        std::string data;
    };
    const Case cases[] = {
        {"<< /Length 12.7 >>\nstream\r\nabcdefghijklmnop\nendstream",
         "abcdefghijklmnop"},  // 12 is not at endstream
        {"<< /Length 4 >>stream\r\nabcd\nendstream", "abcd"},
        {"<< /Length 4 >>stream\rabcd endstream", "abcd"},
        {"<< /Length 3 0 R >>\nstream\nabcd\r\nendstream", "abcd"},
        {"<< /Length 999 >>\nstream\nab\r\nendstream", "ab"},
        {"<< >>\nstream\n\r\nendstream", ""},
    };
    for (const Case& c : cases) {
        const Dict dict = dict_of(c.text);
        const auto range = stream_data_range(c.text, dict.entries, dict.span.end);
        ASSERT_TRUE(range) << c.text;
        EXPECT_EQ(std::string(c.text.substr(range->start, range->end - range->start)), c.data) << c.text;
    }
    const std::string exact = "<< /Length 12.7 >>\nstream\nabcdefghijkl\nendstream";
    const Dict dict = dict_of(exact);
    const auto range = stream_data_range(exact, dict.entries, dict.span.end);
    EXPECT_EQ(range->end - range->start, 12u);
    const std::string no_end = "<< >>\nstream\nabc";
    EXPECT_FALSE(stream_data_range(no_end, dict_of(no_end).entries, 5));
}

TEST(StreamData, FiltersAndPredictors) {
    const std::string packed = testing::deflate_bytes("hello hello");
    const std::string twice = testing::deflate_bytes(packed);
    struct Case {
        std::string dict;
        std::string raw;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"<< /Filter /Fl >>", packed, "hello hello"},
        {"<< /Filter /FlateDecode >>", packed, "hello hello"},
        {"<< /Filter [/FlateDecode /FlateDecode] >>", twice, "hello hello"},
        {"<< /Filter /LZWDecode >>", packed, std::nullopt},
        {"<< /Filter [(FlateDecode)] >>", packed, std::nullopt},
        {"<< /Filter /FlateDecode >>", packed.substr(0, packed.size() - 3), std::nullopt},
        {"<< /DecodeParms << /Predictor 12 /Columns 2 >> >>", std::string("\x02\x01\x02\x02\x01\x01", 6),
         std::string("\x01\x02\x02\x03", 4)},
        {"<< /DecodeParms [<< /Predictor 12 /Columns 5 >>] >>",
         std::string("\x00"
                     "abcde"
                     "\x00"
                     "fghij"
                     "\x01",
                     13),
         "abcdefghij"},
        {"<< /DecodeParms << /Predictor 2 >> >>", "abc", std::nullopt},
        {"<< /DecodeParms << /Predictor 12 /BitsPerComponent 16 >> >>", "abc", std::nullopt},
        {"<< /DecodeParms << /Predictor 12 /Columns 1 >> >>", std::string("\x05\x01", 2), std::nullopt},
        {"<< /DecodeParms << /Predictor 10 /Columns 1 /Colors 6 >> >>",
         std::string("\x01\x01\x02\x03\x04", 5), std::string("\x01\x02\x03\x04", 4)},
    };
    for (const Case& c : cases) {
        const Dict dict = dict_of(c.dict);
        EXPECT_EQ(decode_stream(dict.entries, c.dict, c.raw), c.decoded) << c.dict;
    }
}

TEST(StreamData, PngRowsIncludingPaeth) {
    // Sub, up, average and Paeth rows of three bytes, one byte a pixel.
    const std::string rows(
        "\x01\x01\x01\x01"
        "\x02\x01\x01\x01"
        "\x03\x02\x02\x02"
        "\x04\x00\x00\x00",
        16);
    EXPECT_EQ(undo_png_predictor(rows, 3, 1),
              std::string("\x01\x02\x03\x02\x03\x04\x03\x05\x06\x03\x05\x06", 12));
    EXPECT_EQ(undo_png_predictor(std::string(11, '\0'), 5, 1)->size(), 5u);
}

TEST(StreamData, InflationIsCut) {
    const std::string zeros(max_decoded_stream_bytes + 1000, '\0');
    const auto decoded = inflate_zlib(testing::deflate_bytes(zeros));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), max_decoded_stream_bytes);
}

}  // namespace
}  // namespace pdf_engine
