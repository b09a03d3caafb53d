#include <gtest/gtest.h>

#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "doc_format/content.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/read_document.hpp"
#include "doc_format/tests/fixtures.hpp"

namespace doc_format {
namespace {

base::json::Value parse(std::string_view text) {
    auto parsed = base::json::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed ? std::move(parsed->value) : base::json::Value();
}

TEST(ReadDocument, RichDocumentReadsBackEqualAndWritesTheSameBytes) {
    layout::model::Document document = fixtures::rich_document();
    ASSERT_TRUE(check_document(document).has_value());
    std::string first;
    ASSERT_TRUE(write_document_json(document, first).has_value());
    auto read = document_from_json_value(parse(first));
    ASSERT_TRUE(read.has_value()) << read.error();
    // Picture bytes travel as chunks, outside the record.
    for (auto& asset : document.assets) asset.data = {};
    EXPECT_TRUE(*read == document);
    EXPECT_TRUE(read->pages == document.pages);
    EXPECT_TRUE(read->styles == document.styles);
    EXPECT_TRUE(read->stories == document.stories);
    EXPECT_TRUE(read->setup == document.setup);
    std::string second;
    ASSERT_TRUE(write_document_json(*read, second).has_value());
    EXPECT_EQ(first, second);
}

// The document record of `text` with `key` replaced by `value`.
std::string with_key(std::string_view key, std::string_view value) {
    std::string json;
    layout::model::Document document = fixtures::rich_document();
    EXPECT_TRUE(write_document_json(document, json).has_value());
    auto root = parse(json);
    root.insert(key, parse(value));
    return base::json::write_compact(root);
}

TEST(ReadDocument, ErrorTexts) {
    const struct {
        std::string_view key;
        std::string_view value;
        std::string_view error;
    } cases[] = {
        {"next_id", "3.0", "invalid type: floating point `3.0`, expected u64"},
        {"next_id", "-1", "invalid value: integer `-1`, expected u64"},
        {"pages", "{}", "invalid type: map, expected a sequence"},
        {"pages", "[[]]", "invalid type: sequence, expected struct Page"},
        {"pages", "[{}]", "missing field `items`"},
        {"sections", "[[1, 1, \"arabic\"]]",
         "unknown variant `arabic`, expected one of `Arabic`, `RomanUpper`, `RomanLower`, `LettersUpper`, "
         "`LettersLower`"},
        {"sections", "[[1]]", "invalid length 1, expected struct Section with 5 elements"},
        {"variables", "[{\"name\": \"d\", \"kind\": \"Date\"}]",
         "invalid type: unit variant, expected struct variant"},
        {"variables", "[{\"name\": \"d\", \"kind\": {\"Title\": 1}}]",
         "invalid type: integer `1`, expected unit"},
        {"layers", "[{\"id\": 1, \"name\": \"a\", \"color\": \"#000\", \"visible\": true}]",
         "missing field `locked`"},
        {"assets", R"([[1, "a", 2]])", "invalid length 3, expected struct Asset with 5 elements"},
    };
    for (const auto& c : cases) {
        auto read = document_from_json_value(parse(with_key(c.key, c.value)));
        ASSERT_FALSE(read.has_value()) << c.key << " " << c.value;
        EXPECT_EQ(read.error(), c.error) << c.key << " " << c.value;
    }
}

// The document record with `key` of its styles replaced by `value`.
std::string with_style_key(std::string_view key, std::string_view value) {
    auto root = parse(with_key("next_id", "1"));
    base::json::Value* styles = root.find("styles");
    EXPECT_NE(styles, nullptr);
    if (styles) styles->insert(key, parse(value));
    return base::json::write_compact(root);
}

TEST(ReadDocument, StoryTableAndCellErrorTexts) {
    const auto story = [](std::string_view blocks) {
        return "[{\"id\": 1, \"blocks\": [" + std::string(blocks) + "], \"frames\": []}]";
    };
    const auto table = [&](std::string_view value) {
        return story("{\"Table\": " + std::string(value) + "}");
    };
    const auto cell = [&](std::string_view value) {
        return table("{\"columns\": [72], \"rows\": [20], \"cells\": [" + std::string(value) + "]}");
    };
    const struct {
        std::string_view styles_key;  // empty: the value is the document's stories
        std::string value;
        std::string_view error;
    } cases[] = {
        {"", "[{\"id\": 1, \"blocks\": []}]", "missing field `frames`"},
        {"", "[{\"frames\": []}]", "missing field `id`"},
        {"", table("[]"), "invalid length 0, expected struct Table with 7 elements"},
        {"", table("[[72]]"), "invalid length 1, expected struct Table with 7 elements"},
        {"", table("[[72], [20], 1, 0]"), "invalid length 4, expected struct Table with 7 elements"},
        {"", table("{}"), "missing field `columns`"},
        {"", table("{\"cells\": [], \"columns\": [72]}"), "missing field `rows`"},
        {"", table("{\"rows\": [20], \"columns\": [72]}"), "missing field `cells`"},
        {"", cell("[]"), "invalid length 0, expected struct Cell with 7 elements"},
        {"", cell("[0]"), "invalid length 1, expected struct Cell with 7 elements"},
        {"", cell("[0, 0, 1, 1]"), "invalid length 4, expected struct Cell with 7 elements"},
        {"", cell("{\"paragraphs\": [], \"column\": 0}"), "missing field `row`"},
        {"", cell("{\"paragraphs\": [], \"row\": 0}"), "missing field `column`"},
        {"", cell("{\"row\": 0, \"column\": 0, \"paragraphs\": [], \"props\": null}"),
         "invalid type: null, expected struct CellProps"},
        {"", cell("{\"row\": 0, \"column\": 0, \"paragraphs\": [], \"props\": {\"vertical\": \"center\"}}"),
         "unknown variant `center`, expected one of `Top`, `Center`, `Bottom`, `Justify`"},
        {"cells", "[[]]", "invalid length 0, expected struct CellStyle with 5 elements"},
        {"cells", "[[\"a\"]]", "invalid length 1, expected struct CellStyle with 5 elements"},
        {"cells", "[[\"a\", \"A\"]]", "invalid length 3, expected struct CellStyle with 5 elements"},
        {"cells", "[{\"id\": \"a\", \"name\": \"A\"}]", "missing field `props`"},
        {"tables", "[[]]", "invalid length 0, expected struct TableStyle with 6 elements"},
        {"tables", "[[\"a\"]]", "invalid length 1, expected struct TableStyle with 6 elements"},
        {"tables", "[[\"a\", \"A\", {}]]", "invalid length 3, expected struct TableStyle with 6 elements"},
        {"tables", "[{\"id\": \"a\", \"name\": \"A\"}]", "missing field `body`"},
        {"tables", "[{\"id\": \"a\", \"name\": \"A\", \"body\": {}}]", "missing field `header`"},
    };
    for (const auto& c : cases) {
        const std::string json =
            c.styles_key.empty() ? with_key("stories", c.value) : with_style_key(c.styles_key, c.value);
        auto read = document_from_json_value(parse(json));
        ASSERT_FALSE(read.has_value()) << c.styles_key << " " << c.value;
        EXPECT_EQ(read.error(), c.error) << c.styles_key << " " << c.value;
    }
}

TEST(ReadDocument, UnknownKeysAreKeptAndDefaultsApplied) {
    auto read = document_from_json_value(parse(with_key(
        "pages", R"([{"items": [], "hidden_master_items": [5, 3, 5], "size": null, "note": {"a": 1}}])")));
    ASSERT_TRUE(read.has_value()) << read.error();
    const auto& page = read->pages.at(0);
    EXPECT_EQ(page.hidden_master_items, (layout::model::IdSet{3, 5}));
    EXPECT_FALSE(page.size.has_value());
    EXPECT_FALSE(page.master.has_value());
    ASSERT_NE(page.extra.find("note"), nullptr);
}

TEST(ReadContent, PrefixesAndPictures) {
    auto content = parse(R"({"layout": 1})");
    auto read = read_content(content, {});
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), "layout: invalid type: integer `1`, expected struct Document");
    auto bad_chunk = parse(R"({"layout": {}, "assets": {"1": {"chunk": "abc"}}})");
    EXPECT_EQ(read_content(bad_chunk, {}).error(), "document: not a chunk id");
}

}  // namespace
}  // namespace doc_format
