#include "docimport/webarchive.hpp"

#include <gtest/gtest.h>

#include "base/base64.hpp"
#include "docimport/plist.hpp"
#include "docimport/tests/fixture.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/plist_writer.hpp"

namespace docimport {
namespace {

using test::PlistWriter;

struct Resource {
    std::string url;
    std::string mime;
    std::string data;
};

std::string archive(std::string_view page, const std::vector<Resource>& resources = {}) {
    PlistWriter w;
    const std::uint64_t main = w.dict_of({{"WebResourceData", w.data(page)},
                                          {"WebResourceMIMEType", w.ascii("text/html")},
                                          {"WebResourceURL", w.ascii("https://a.example/")}});
    std::vector<std::uint64_t> subs;
    for (const Resource& r : resources) {
        subs.push_back(w.dict_of({{"WebResourceURL", w.ascii(r.url)},
                                  {"WebResourceMIMEType", w.ascii(r.mime)},
                                  {"WebResourceData", w.data(r.data)}}));
    }
    const std::uint64_t list = w.array(subs);
    return w.finish(w.dict_of({{"WebMainResource", main}, {"WebSubresources", list}}));
}

std::string data_uri(std::string_view mime, std::string_view bytes) {
    return "data:" + std::string(mime) + ";base64," + base::base64::encode(bytes);
}

TEST(Plist, OpensOnlyASoundTrailer) {
    const std::string good = archive("<p>x</p>");
    ASSERT_TRUE(open_plist(good));
    EXPECT_FALSE(open_plist(good.substr(0, 39)));
    std::string bad_magic = good;
    bad_magic[7] = '1';
    EXPECT_FALSE(open_plist(bad_magic));

    const std::size_t trailer = good.size() - 32;
    const auto with_byte = [&](std::size_t at, char value) {
        std::string copy = good;
        copy[at] = value;
        return copy;
    };
    EXPECT_FALSE(open_plist(with_byte(trailer + 7, 0)));  // ref size 0
    EXPECT_FALSE(open_plist(with_byte(trailer + 7, 9)));
    EXPECT_FALSE(open_plist(with_byte(trailer + 6, 0)));  // offset size 0
    const auto with_count = [&](std::size_t at, std::uint64_t value) {
        std::string copy = good;
        for (int i = 0; i < 8; ++i) copy[at + i] = static_cast<char>((value >> (8 * (7 - i))) & 0xFF);
        return copy;
    };
    EXPECT_FALSE(open_plist(with_count(trailer + 8, 0)));
    EXPECT_FALSE(open_plist(with_count(trailer + 8, 1000001)));
    const auto doc = open_plist(good);
    EXPECT_FALSE(open_plist(with_count(trailer + 16, doc->object_count)));
    EXPECT_FALSE(open_plist(with_count(trailer + 24, ~std::uint64_t{0} - 2)));
}

TEST(Plist, ReadsObjectsAndRefusesOutOfRangeReferences) {
    PlistWriter w;
    const std::uint64_t big = w.data(std::string(20, 'z'));  // size in a following integer
    const std::uint64_t text = w.utf16(u"caf\u00e9 \xD800");
    const std::uint64_t number = w.integer(5);
    const std::uint64_t list = w.array({big, text, number});
    const std::uint64_t broken = w.array({list, 200});
    const std::string bytes = w.finish(list);
    const auto doc = open_plist(bytes);
    ASSERT_TRUE(doc);

    const auto data = read_plist_object(*doc, big);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::get<PlistValue::Data>(data->value).bytes, std::string(20, 'z'));
    EXPECT_EQ(std::get<PlistValue::Text>(read_plist_object(*doc, text)->value).text, "caf\u00e9 \uFFFD");
    EXPECT_TRUE(std::holds_alternative<PlistValue::Other>(read_plist_object(*doc, number)->value));
    EXPECT_EQ(std::get<PlistValue::Array>(read_plist_object(*doc, list)->value).elements,
              (std::vector<std::uint64_t>{big, text, number}));
    EXPECT_FALSE(read_plist_object(*doc, broken));
    EXPECT_FALSE(read_plist_object(*doc, doc->object_count));
}

TEST(Plist, Utf16KeyMatchesTheAsciiKey) {
    PlistWriter w;
    const std::uint64_t value = w.ascii("found");
    const std::uint64_t number_key = w.integer(1);
    const std::uint64_t dict = w.dict({{number_key, value}, {w.utf16(u"WebMainResource"), value}});
    const std::string bytes = w.finish(dict);
    const auto doc = open_plist(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(plist_dict_get(*doc, dict, "WebMainResource"), value);
    EXPECT_FALSE(plist_dict_get(*doc, dict, "WebMain"));
    EXPECT_FALSE(plist_dict_get(*doc, value, "WebMainResource"));
}

TEST(Webarchive, DamagedArchives) {
    EXPECT_EQ(import_webarchive("not a plist").error(), ImportError::Damaged);
    PlistWriter w;
    const std::string no_main = w.finish(w.dict_of({{"WebSubresources", w.array({})}}));
    EXPECT_EQ(import_webarchive(no_main).error(), ImportError::Damaged);
    PlistWriter v;
    const std::uint64_t main = v.dict_of({{"WebResourceData", v.ascii("<p>text, not data</p>")}});
    EXPECT_EQ(import_webarchive(v.finish(v.dict_of({{"WebMainResource", main}}))).error(),
              ImportError::Damaged);
}

TEST(Webarchive, PicturesQuotedByThePageBecomeDataUris) {
    const std::string png = "\x89PNG fake";
    const std::string page =
        "<p>a</p><img src=\"pic.png\"><img src=\"pic.png\"><img src=\"style.css\">"
        "<img src=\"cap.png\"><p style=\"background: url(pic.png)\">b</p>";
    const auto rewritten = webarchive_page(archive(page, {{"pic.png", "image/png", png},
                                                          {"pic.png", "image/png", "second, ignored"},
                                                          {"style.css", "text/css", "p{}"},
                                                          {"cap.png", "Image/png", png}}));
    ASSERT_TRUE(rewritten);
    const std::string uri = data_uri("image/png", png);
    EXPECT_EQ(*rewritten, "<p>a</p><img src=\"" + uri + "\"><img src=\"" + uri +
                              "\"><img src=\"style.css\"><img src=\"cap.png\">"
                              "<p style=\"background: url(pic.png)\">b</p>");

    const auto imported = import_webarchive(archive(page, {{"pic.png", "image/png", png}}));
    ASSERT_TRUE(imported);
    EXPECT_EQ(test::outline(imported->blocks),
              (std::vector<std::string>{"a", "[picture]", "[picture]", "b"}));
    const auto& picture = std::get<ImportBlock::Picture>(imported->blocks[1].value);
    EXPECT_EQ(std::string(picture.bytes->begin(), picture.bytes->end()), png);
}

TEST(Webarchive, ReadsAnArchiveOfAnotherWriter) {
    const auto imported = import_webarchive(test::read_fixture("page.webarchive"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(test::outline(imported->blocks), (std::vector<std::string>{"a", "[picture]", "b"}));
    const auto& picture = std::get<ImportBlock::Picture>(imported->blocks[1].value);
    EXPECT_EQ(picture.bytes->size(), 15u);
}

TEST(Webarchive, OddQuotesAndInvalidBytesSurvive) {
    const std::string page = "<p title=\"x\">\"pic.png\" and \"pic.png</p>\xFF";
    const auto rewritten = webarchive_page(archive(page, {{"pic.png", "image/png", "P"}}));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(*rewritten, "<p title=\"x\">\"" + data_uri("image/png", "P") + "\" and \"pic.png</p>\uFFFD");
}

TEST(Webarchive, DeclaredCharsetDoesNotDecodeThePageAgain) {
    const auto imported =
        import_webarchive(archive("<meta charset=windows-1251><p>caf\xC3\xA9 \xD0\x96</p>"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(test::outline(imported->blocks), std::vector<std::string>{"caf\u00e9 \u0416"});
}

}  // namespace
}  // namespace docimport
