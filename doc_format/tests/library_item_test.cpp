#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/library_item.hpp"
#include "doc_format/limits.hpp"
#include "doc_format/tests/fixtures.hpp"
#include "layout/model/default_document.hpp"

namespace doc_format {
namespace {

namespace model = layout::model;
using Kind = LibraryItemError::Kind;

model::Document one_page_document(std::size_t rectangles) {
    model::Document document = model::default_styles(model::Setup{});
    const model::Id layer = document.layers.at(0).id;
    auto& items = document.pages.make_mut(0).items.make_mut();
    for (std::size_t i = 0; i < rectangles; ++i)
        items.push_back(fixtures::rectangle(document.next_id++, layer));
    return document;
}

model::PictureAsset picture(model::Id id, std::vector<std::uint8_t> bytes) {
    model::PictureAsset asset;
    asset.id = id;
    asset.name = "p" + std::to_string(id);
    asset.width = 2;
    asset.height = 3;
    asset.data = model::PictureBytes(std::move(bytes));
    return asset;
}

std::string error_of(std::string_view bytes) {
    auto read = read_library_item(bytes);
    return read ? std::string("read") : read.error().to_string();
}

// A file's text with one member of the record replaced.
std::string with_member(std::string_view key, std::string_view value) {
    auto written = write_library_item("item", one_page_document(1));
    EXPECT_TRUE(written.has_value());
    auto parsed = base::json::parse(*written);
    EXPECT_TRUE(parsed.has_value());
    parsed->value.insert(key, base::json::parse(value)->value);
    return base::json::write_compact(parsed->value);
}

TEST(LibraryItem, WrittenItemReadsBackEqual) {
    model::Document document = one_page_document(3);
    document.assets.push_back(picture(9, {1, 2, 3, 4}));
    document.assets.push_back(picture(10, {0x89, 'P', 'N', 'G'}));
    auto& items = document.pages.make_mut(0).items.make_mut();
    items.at(0).kind = model::ImageFrame{9, model::ImageFit::Manual, {}, 1.0};
    ASSERT_TRUE(check_document(document).has_value());

    const std::string long_name = std::string(249, 'n') + "\xc3\xa9";
    auto written = write_library_item(long_name, document);
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    EXPECT_TRUE(written->starts_with(R"({"format":"quirel-library","version":1,"name":")" +
                                     std::string(200, 'n') + R"(","document":{)"));
    EXPECT_TRUE(written->ends_with(R"(,"pictures":{"10":"iVBORw==","9":"AQIDBA=="}})"));

    auto read = read_library_item(*written);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_EQ(read->name, std::string(200, 'n'));
    EXPECT_TRUE(read->document == document);
    EXPECT_EQ(*read->document.assets.at(1).data, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
}

TEST(LibraryItem, ReadErrors) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {with_member("version", "0"), "read"},
        {with_member("version", "2"), "the library item is from a newer version"},
        {with_member("version", "1.5"),
         "invalid type: floating point `1.5`, expected u32 at line 1 column 40"},
        {with_member("version", "-1"), "invalid value: integer `-1`, expected u32 at line 1 column 39"},
        {with_member("format", R"("Quirel-Library")"), "this is not a library item"},
        {with_member("pictures", "{}"), "read"},
        {with_member("pictures", R"({"1": 2})"),
         "invalid type: integer `2`, expected a string at line 1 column "},
        {with_member("pictures", "null"), "invalid type: null, expected a map at line 1 column "},
        {with_member("document", "[]"), "invalid type: sequence, expected struct Document"},
        {with_member("document", R"({"setup": 1})"), "invalid type: integer `1`, expected struct Setup"},
        {with_member("name", "7"), "invalid type: integer `7`, expected a string at line 1 column 47"},
        {R"({"format":"quirel-library","version":1,"name":"a"})",
         "missing field `document` at line 1 column 50"},
        {R"({"format":"quirel-library","version":1,"name":"a","name":"b","document":{}})",
         "duplicate field `name` at line 1 column 51"},
        {R"(["quirel-library",1,"a"])",
         "invalid length 3, expected struct File with 5 elements at line 1 column 24"},
        {R"(["quirel-library",1,"a",{},{},{}])", "trailing characters at line 1 column 32"},
        {R"(["quirel-library",1,"a",{}])", "missing field `setup`"},
        {"\"quirel-library\"",
         "invalid type: string \"quirel-library\", expected struct File at line 1 column 16"},
        {with_member("version", "1") + " {}", "trailing characters at line 1 column "},
        {"", "EOF while parsing a value at line 1 column 1"},
    };
    for (const auto& c : cases) {
        const std::string error = error_of(c.text);
        if (c.error.ends_with("column "))
            EXPECT_TRUE(error.starts_with(c.error)) << error;
        else
            EXPECT_EQ(error, c.error) << c.text.substr(0, 80);
    }
}

TEST(LibraryItem, FormatIsCheckedBeforeVersion) {
    auto written = with_member("format", R"("Quirel-Library")");
    auto parsed = base::json::parse(written);
    parsed->value.insert("version", base::json::Value(2));
    EXPECT_EQ(error_of(base::json::write_compact(parsed->value)), "this is not a library item");
}

TEST(LibraryItem, PicturesMustBePresentAndCanonical) {
    model::Document document = one_page_document(1);
    document.assets.push_back(picture(7, {1, 2, 3, 4}));
    auto written = write_library_item("p", document);
    ASSERT_TRUE(written.has_value());
    auto with_pictures = [&](std::string_view pictures) {
        auto parsed = base::json::parse(*written);
        parsed->value.insert("pictures", base::json::parse(pictures)->value);
        return error_of(base::json::write_compact(parsed->value));
    };
    EXPECT_EQ(with_pictures(R"({"7": "AQIDBA=="})"), "read");
    EXPECT_EQ(with_pictures(R"({"07": "AQIDBA=="})"), "a picture's data is missing");
    EXPECT_EQ(with_pictures(R"({})"), "a picture's data is missing");
    EXPECT_EQ(with_pictures(R"({"7": "AQIDBA"})"), "a picture is damaged");
    EXPECT_EQ(with_pictures(R"({"7": "AQID BA=="})"), "a picture is damaged");
}

TEST(LibraryItem, PageAndItemLimitsHoldForWritingAndReading) {
    model::Document at_limit = one_page_document(max_library_item_page_items);
    auto written = write_library_item("many", at_limit);
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    EXPECT_TRUE(read_library_item(*written).has_value());

    model::Document over = one_page_document(max_library_item_page_items + 1);
    EXPECT_EQ(write_library_item("many", over).error().kind(), Kind::ItemCount);
    model::Document two_pages = one_page_document(1);
    two_pages.pages.push_back(two_pages.pages.at(0));
    EXPECT_EQ(write_library_item("two", two_pages).error().to_string(),
              "the library item holds no items or too many");

    // Written by hand, as another program might.
    std::string doc;
    ASSERT_TRUE(write_document_json(over, doc).has_value());
    EXPECT_EQ(error_of(R"({"format":"quirel-library","version":1,"name":"a","document":)" + doc + "}"),
              "the library item holds no items or too many");
    doc.clear();
    ASSERT_TRUE(write_document_json(two_pages, doc).has_value());
    EXPECT_EQ(error_of(R"({"format":"quirel-library","version":1,"name":"a","document":)" + doc + "}"),
              "the library item holds no items or too many");
}

TEST(LibraryItem, GroupsAtTheDeepestLevelRoundTrip) {
    model::Document document = one_page_document(1);
    auto& items = document.pages.make_mut(0).items.make_mut();
    model::Item item = items.at(0);
    for (std::size_t level = 0; level < max_item_level; ++level) {
        model::Item group = fixtures::rectangle(document.next_id++, item.layer);
        group.kind = model::Group{{std::move(item)}};
        item = std::move(group);
    }
    items.at(0) = std::move(item);
    ASSERT_TRUE(check_document(document).has_value());
    auto written = write_library_item("deep", document);
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    auto read = read_library_item(*written);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_TRUE(read->document == document);
}

TEST(LibraryItem, FileSizeLimit) {
    std::string at_limit = with_member("version", "1");
    at_limit.resize(max_library_item_bytes, ' ');
    EXPECT_EQ(error_of(at_limit), "read");
    at_limit.push_back(' ');
    EXPECT_EQ(error_of(at_limit), "the library item is too large");
}

TEST(LibraryItem, WritingRefusesWhatTheReaderWouldRefuse) {
    // Base64 of 96 MiB is exactly the pictures' limit; the file around it is then too large.
    model::Document document = one_page_document(1);
    document.assets.push_back(picture(1, std::vector<std::uint8_t>(max_library_item_picture_text / 4 * 3)));
    EXPECT_EQ(write_library_item("big", document).error().to_string(), "the library item is too large");
    document.assets.back().data.make_mut().push_back(0);
    EXPECT_EQ(write_library_item("big", document).error().to_string(), "the pictures are too large");
}

}  // namespace
}  // namespace doc_format
