#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "base/json_parse.hpp"
#include "base/json_write.hpp"

namespace json = base::json;

namespace {

std::string float_text(double d) {
    std::string out;
    json::write_float(d, out);
    return out;
}

// A document-like tree of records with every kind of value, texts needing escapes and floats of
// every magnitude.
json::Value generated_document(int records) {
    std::mt19937_64 random(7);
    json::Value items = json::Value::array();
    for (int i = 0; i < records; ++i) {
        json::Value item = json::Value::object();
        item.insert("id", i);
        item.insert("name", "Item \"" + std::to_string(i) + "\"\t\xe2\x80\xa2 caf\xc3\xa9\x01");
        item.insert(
            "x", std::ldexp(static_cast<double>(random() % 100000), static_cast<int>(random() % 120) - 60));
        item.insert("scale", static_cast<float>(random() % 1000) / 7.0f);
        item.insert("delta", -static_cast<std::int64_t>(random() % 1000000) - 1);
        item.insert("visible", i % 2 == 0);
        item.insert("note", json::Value());
        json::Value tags = json::Value::array();
        for (int t = 0; t < i % 4; ++t) tags.push_back("tag" + std::to_string(t));
        item.insert("tags", std::move(tags));
        item.insert("extra", json::Value::object());
        items.push_back(std::move(item));
    }
    json::Value root = json::Value::object();
    root.insert("layout", std::move(items));
    root.insert("settings", json::Value::object());
    root.find("settings")->insert("units", "millimetres");
    return root;
}

}  // namespace

TEST(JsonWrite, FloatsTakeTheShortestDigitsInTheirLayout) {
    struct Case {
        double value;
        std::string_view text;
    };
    const Case cases[] = {
        {12.0, "12.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {0.2, "0.2"},
        {static_cast<double>(0.2f), "0.20000000298023224"},
        {static_cast<double>(0.8f), "0.800000011920929"},
        {14.173228346456694, "14.173228346456694"},
        {1.2345678901234568e+17, "1.2345678901234568e+17"},
        {123456.789, "123456.789"},
        {0.75, "0.75"},
        {-12.05, "-12.05"},
        {0.0001, "0.0001"},
        {1.005, "1.005"},
        {0.1 + 0.2, "0.30000000000000004"},
        {999999999.9999, "999999999.9999"},
        {1e9 + 0.5, "1000000000.5"},
        {-2.5, "-2.5"},
        {-90.0, "-90.0"},
        {9007199254740991.0, "9007199254740991.0"},
        {9007199254740992.0, "9007199254740992.0"},
        {-9007199254740994.0, "-9007199254740994.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(JsonWrite, CompactFormEscapesOnlyWhatItMust) {
    json::Value o = json::Value::object();
    o.insert("k\"\n", "tab\t quote\" back\\ \xc3\xa9 \xe2\x80\xa2 / \x7f \x1f \x01\b\f\r");
    o.insert("n", json::Value::array());
    o.insert("e", json::Value::object());
    json::Value list = json::Value::array();
    for (json::Value v : {json::Value(), json::Value(true), json::Value(false), json::Value(12),
                          json::Value(-3), json::Value(12.0)})
        list.push_back(std::move(v));
    o.insert("l", std::move(list));
    EXPECT_EQ(
        json::write_compact(o),
        "{\"k\\\"\\n\":\"tab\\t quote\\\" back\\\\ \xc3\xa9 \xe2\x80\xa2 / \x7f \\u001f \\u0001\\b\\f\\r\","
        "\"n\":[],\"e\":{},\"l\":[null,true,false,12,-3,12.0]}");
}

// Stretches are tested a block at a time: an escape must be found at every place in a block and in
// the short tail, in keys and values alike.
TEST(JsonWrite, EscapesAtEveryPlaceOfEveryLength) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (char c : {'"', '\\', '\x01', '\x1f'}) {
                std::string text(length, 'a');
                for (std::size_t i = 0; i < length; i += 5)
                    text[i] = '\xc3';  // bytes >= 0x80 stand as they are
                std::string expected = text;
                if (at < length) {
                    text[at] = c;
                    expected = text.substr(0, at) +
                               (c == '"'      ? "\\\""
                                : c == '\\'   ? "\\\\"
                                : c == '\x01' ? "\\u0001"
                                              : "\\u001f") +
                               text.substr(at + 1);
                }
                std::string out;
                json::write_string(text, out);
                ASSERT_EQ(out, "\"" + expected + "\"") << length << " " << at;
                json::Value o = json::Value::object();
                o.insert(text, 1);
                ASSERT_EQ(json::write_compact(o), "{\"" + expected + "\":1}") << length << " " << at;
            }
        }
    }
}

TEST(JsonWrite, PrettyFormOfAManifest) {
    auto manifest = json::parse(
        R"({"format":"quirel","version":2,"min_reader":2,"app_version":"1.2.1","created":1700000000,)"
        R"("modified":1700000100,"parts":{},"chunks":{"af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262":)"
        R"({"kind":"png","size":1234}},"thumbnail":"thumbnail.png"})");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(json::write_pretty(manifest->value),
              "{\n"
              "  \"format\": \"quirel\",\n"
              "  \"version\": 2,\n"
              "  \"min_reader\": 2,\n"
              "  \"app_version\": \"1.2.1\",\n"
              "  \"created\": 1700000000,\n"
              "  \"modified\": 1700000100,\n"
              "  \"parts\": {},\n"
              "  \"chunks\": {\n"
              "    \"af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262\": {\n"
              "      \"kind\": \"png\",\n"
              "      \"size\": 1234\n"
              "    }\n"
              "  },\n"
              "  \"thumbnail\": \"thumbnail.png\"\n"
              "}");
}

TEST(JsonWrite, PrettyArraysTakeOneElementALine) {
    auto prefs = json::parse(R"({"recent_colors":[null,[255,0,7]],"nudge":1.0,"empty":[]})");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(json::write_pretty(prefs->value),
              "{\n"
              "  \"recent_colors\": [\n"
              "    null,\n"
              "    [\n"
              "      255,\n"
              "      0,\n"
              "      7\n"
              "    ]\n"
              "  ],\n"
              "  \"nudge\": 1.0,\n"
              "  \"empty\": []\n"
              "}");
    EXPECT_EQ(json::write_pretty(json::Value::object()), "{}");
    EXPECT_EQ(json::write_pretty(json::Value("x")), "\"x\"");
}

TEST(JsonWrite, ALargeDocumentRoundTripsByteForByte) {
    json::Value document = generated_document(3000);
    std::string compact = json::write_compact(document);
    auto again = json::parse(compact);
    ASSERT_TRUE(again) << again.error().to_string();
    EXPECT_TRUE(again->duplicates.empty());
    EXPECT_EQ(again->value, document);
    EXPECT_EQ(json::write_compact(again->value), compact);

    std::string pretty = json::write_pretty(document);
    auto from_pretty = json::parse(pretty);
    ASSERT_TRUE(from_pretty);
    EXPECT_EQ(json::write_pretty(from_pretty->value), pretty);
    EXPECT_EQ(json::write_compact(from_pretty->value), compact);
}
