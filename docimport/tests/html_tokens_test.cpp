#include <gtest/gtest.h>

#include "docimport/html_char_refs.hpp"
#include "docimport/html_import.hpp"
#include "docimport/html_tokenizer.hpp"

namespace docimport {
namespace {

using Start = HtmlToken::StartTag;
using End = HtmlToken::EndTag;
using Text = HtmlToken::Text;

HtmlToken start(std::string name, std::vector<HtmlAttribute> attributes = {}, bool self_closing = false) {
    return HtmlToken{Start{std::move(name), std::move(attributes), self_closing}};
}
HtmlToken end(std::string name) {
    return HtmlToken{End{std::move(name)}};
}
HtmlToken text(std::string value) {
    return HtmlToken{Text{std::move(value)}};
}

TEST(DecodeCharRefs, Cases) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"no refs", "no refs"},
        {"&amp;lt;", "&lt;"},
        {"&amp x", "& x"},
        {"&copy 2024", "\u00a9 2024"},
        {"&hearts;", "&hearts;"},
        {"&#x41;&#65", "AA"},
        {"&#150;", "\u2013"},
        {"&#x93;", "\u201c"},
        {"&#xD800;", "\uFFFD"},
        {"&#x110000;", "\uFFFD"},
        {"&#-5;", "&#-5;"},
        {"&#99999999999;", "&#99999999999;"},
        {"&#x;", "&#x;"},
        {"& alone", "& alone"},
        {"&", "&"},
        {"&yuml;&Yuml;&nbsp;", "\u00ff\u0178\u00a0"},
        {"&thinsp;&zwj;&check;&LT;", "\u2009\u200d\u2713<"},
        {"&ensp;&emsp;&zwnj;&lrm;&rlm;", "\u2002\u2003\u200c\u200e\u200f"},
        {"&Amp;", "&Amp;"},
        {"&ampx;", "&ampx;"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_char_refs(c.in), c.out) << c.in;
}

TEST(HtmlTokenizer, TagsAttributesAndText) {
    const auto tokens = tokenize_html(
        "<P CLASS=Intro id='a>b' data-x = \"&amp;1\" hidden>Hi &lt;there</p><BR/><br /><img src=x/>");
    const std::vector<HtmlToken> expected = {
        start("p", {{"class", "Intro"}, {"id", "a>b"}, {"data-x", "&1"}, {"hidden", ""}}),
        text("Hi <there"),
        end("p"),
        start("br", {}, true),
        start("br", {}, true),
        start("img", {{"src", "x"}}, true),
    };
    EXPECT_EQ(tokens, expected);
}

TEST(HtmlTokenizer, LowerThanSignsThatStartNothing) {
    EXPECT_EQ(tokenize_html("1 < 2 and 3 <"), std::vector<HtmlToken>{text("1 < 2 and 3 <")});
    EXPECT_EQ(tokenize_html("a<3"), std::vector<HtmlToken>{text("a<3")});
}

TEST(HtmlTokenizer, CommentsDeclarationsAndCdata) {
    EXPECT_EQ(tokenize_html("<!DOCTYPE html>a<!-- <p> -->b<?xml x?>c<![CDATA[x>y]]>"),
              (std::vector<HtmlToken>{text("a"), text("b"), text("c"), text("y]]>")}));
    EXPECT_EQ(tokenize_html("a<!-- unclosed <p>b"), std::vector<HtmlToken>{text("a")});
    EXPECT_EQ(tokenize_html("a<p title=\"unclosed>b"),
              (std::vector<HtmlToken>{text("a"), start("p", {{"title", "unclosed>b"}})}));
    EXPECT_EQ(tokenize_html("a<p b"), (std::vector<HtmlToken>{text("a"), start("p", {{"b", ""}})}));
}

TEST(HtmlTokenizer, EndTags) {
    EXPECT_EQ(tokenize_html("</ DIV x>"), std::vector<HtmlToken>{end("div")});
    EXPECT_EQ(tokenize_html("</>x</ >"), std::vector<HtmlToken>{text("x")});
}

TEST(HtmlTokenizer, RawTextElements) {
    EXPECT_EQ(tokenize_html("a<script>if (a<b) x = '</p>';</SCRIPT >b"),
              (std::vector<HtmlToken>{text("a"), text("b")}));
    EXPECT_EQ(tokenize_html("<style>p{}</style><svg><text>x</text></svg><math>m</math><xmp><b></xmp>"
                            "<noscript>n</noscript><template>t</template>end"),
              std::vector<HtmlToken>{text("end")});
    EXPECT_EQ(
        tokenize_html("<textarea rows=2>1 &lt; 2\n<b></textarea>"),
        (std::vector<HtmlToken>{start("textarea", {{"rows", "2"}}), text("1 < 2\n<b>"), end("textarea")}));
    EXPECT_EQ(tokenize_html("<title></title>"),
              (std::vector<HtmlToken>{start("title"), text(""), end("title")}));
    EXPECT_EQ(tokenize_html("<script>never closed <p>x"), std::vector<HtmlToken>{});
    EXPECT_EQ(tokenize_html("<title/>body"),
              (std::vector<HtmlToken>{start("title", {}, true), text("body")}));
}

TEST(HtmlCharset, LabelSearch) {
    EXPECT_EQ(html_charset_label("<meta charset=\"UTF-8\">"), "utf-8");
    EXPECT_EQ(html_charset_label("<meta content='text/html; charset=Windows-1251'>"), "windows-1251");
    EXPECT_EQ(html_charset_label("plain text says charset='\"koi8_r;"), "koi8_r");
    EXPECT_FALSE(html_charset_label("<meta charset=>"));
    EXPECT_FALSE(html_charset_label(std::string(4096, ' ') + "charset=utf-8"));
}

TEST(HtmlCharset, DecodingByLabelMarkAndDetection) {
    // "Жук" in windows-1251.
    const std::string cyrillic = "<meta charset=windows-1251><p>\xC6\xF3\xEA</p>";
    EXPECT_EQ(decode_html_bytes(cyrillic), "<meta charset=windows-1251><p>\u0416\u0443\u043a</p>");
    // With a byte-order mark the declaration is not read.
    EXPECT_EQ(decode_html_bytes("\xEF\xBB\xBF<meta charset=windows-1251><p>\xD0\x96</p>"),
              "<meta charset=windows-1251><p>\u0416</p>");
    // UTF-16 labels without a mark mean UTF-8.
    EXPECT_EQ(decode_html_bytes("<meta charset=utf-16><p>\xD0\x96</p>"),
              "<meta charset=utf-16><p>\u0416</p>");
    // Encodings the web refuses read as one replacement character.
    EXPECT_EQ(decode_html_bytes("<meta charset=iso-2022-kr>x"), "\uFFFD");
    // Unknown labels fall back to the shared decoding, which keeps valid UTF-8.
    EXPECT_EQ(decode_html_bytes("<meta charset=foo><p>\xD0\x96</p>"), "<meta charset=foo><p>\u0416</p>");
}

}  // namespace
}  // namespace docimport
