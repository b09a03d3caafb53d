#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_parse.hpp"
#include "doc_format/content.hpp"
#include "doc_format/read_document.hpp"
#include "doc_format/tests/document_generator.hpp"
#include "doc_format/tests/fixtures.hpp"
#include "layout/model/default_document.hpp"

namespace doc_format {
namespace {

using Result = std::expected<DocumentState, std::string>;

// What the text reader must match: the whole text parsed, then the parsed root read.
Result parse_then_read(std::string_view text, const ChunkMap& chunks) {
    auto parsed = base::json::parse(text);
    if (!parsed) return std::unexpected(parsed.error().to_string());
    return read_content(parsed->value, chunks);
}

void expect_same(const Result& read, const Result& exact) {
    ASSERT_EQ(read.has_value(), exact.has_value()) << (read ? exact.error() : read.error());
    if (!exact) {
        EXPECT_EQ(read.error(), exact.error());
        return;
    }
    EXPECT_TRUE(read->layout == exact->layout);
    EXPECT_TRUE(read->extra == exact->extra);
    EXPECT_TRUE(*read->settings == *exact->settings);
}

std::string many_members(int count) {
    std::string members;
    for (int i = 0; i < count; ++i)
        members += "\"unknown" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    return members;
}

class ReadContentText : public testing::Test {
  protected:
    void SetUp() override {
        auto written = write_content(document_from_layout(fixtures::rich_document()), {});
        ASSERT_TRUE(written.has_value());
        content_ = std::move(*written);
    }

    // The written text with its first `from` replaced by `to`.
    std::string replaced(std::string_view from, std::string_view to) const {
        std::string text = content_.content;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    void check(std::string_view text) const {
        expect_same(read_content_text(text, content_.chunks), parse_then_read(text, content_.chunks));
    }

    DocumentContent content_;
};

TEST_F(ReadContentText, ReadsWhatWasWritten) {
    auto read = read_content_text(content_.content, content_.chunks);
    ASSERT_TRUE(read.has_value()) << read.error();
    const layout::model::Document document = fixtures::rich_document();
    EXPECT_EQ(read->layout.pages.size(), document.pages.size());
    EXPECT_EQ(read->layout.stories.size(), document.stories.size());
    check(content_.content);
}

TEST_F(ReadContentText, GeneratedDocumentsReadAsTheParsedRootDoes) {
    for (std::uint64_t seed : {3u, 17u, 91u}) {
        SCOPED_TRACE(seed);
        auto written = write_content(document_from_layout(fixtures::generated_document(seed)), {});
        ASSERT_TRUE(written.has_value());
        auto read = read_content_text(written->content, written->chunks);
        ASSERT_TRUE(read.has_value()) << read.error();
        expect_same(read, parse_then_read(written->content, written->chunks));
    }
}

// Cut anywhere, the text fails as its parse does, wherever in the pages and stories the cut falls.
TEST_F(ReadContentText, TruncatedTextsFailAsTheirParse) {
    const std::string& text = content_.content;
    for (std::size_t length = 0; length < text.size(); length += 1 + length / 40) {
        SCOPED_TRACE(length);
        check(std::string_view(text).substr(0, length));
    }
}

TEST_F(ReadContentText, IrregularTextsReadAsTheirParse) {
    const std::vector<std::string> texts = {
        // Repeated keys: the parse keeps the first position and the later value.
        replaced("\"layout\":{", "\"layout\":{\"stories\":5,"),
        replaced("\"layout\":{", "\"layout\":{\"pages\":[],\"stories\":[],"),
        replaced("{\"layout\":", "{\"settings\":{\"units\":\"Points\"},\"layout\":"),
        replaced("\"layout\":", "\"layout\":null,\"layout\":"),
        // Errors in a page or a story, alone and before a syntax error further on.
        replaced("\"pages\":[{", "\"pages\":[{\"items\":5,"),
        replaced("\"stories\":[{", "\"stories\":[{\"id\":\"one\","),
        replaced("\"pages\":[{", "\"pages\":[{\"items\":5,") + ",",
        replaced("\"stories\":[{", "\"stories\":[{\"id\":-1,") + "}",
        // Syntax at the levels walked by hand.
        replaced("\"pages\":[", "\"pages\":[{\"items\":[]},"),
        replaced("\"pages\":[", "\"pages\" : [ {\"items\":[]} , "),
        replaced("\"pages\":[", "\"pages\":[{\"items\":[]},,"),
        replaced("\"stories\":[", "\"stories\":[1,"),
        replaced("\"layout\":{", "\"layout\":{,"),
        replaced("\"layout\":{", "\"layout\":{5:1,"),
        replaced("\"layout\":{", "\"layout\":{\"x\"1,"),
        replaced("\"pages\":", "\"pages\":{},\"y\":"),
        " \n\t" + content_.content + " \r\n",
        content_.content + "x",
        content_.content + "{}",
        "[" + content_.content + "]",
        // Many unknown members at a level walked by hand.
        replaced("\"layout\":{", "\"layout\":{" + many_members(500)),
        "{" + many_members(500) + "\"layout\":{}}",
        "{\"layout\":[]}",
        "{\"layout\":{}}",
        "{}",
        "",
        "\"text\"",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        check(texts[i]);
    }
}

// Paragraphs and runs are read straight from the text; every other shape of a block or run, and every
// fault in one, must read as the parsed root reads it.
TEST_F(ReadContentText, StoriesOfEveryShapeReadAsTheirParse) {
    const std::string nested_ok(base::json::max_depth - 9, '[');
    const std::string nested_over(base::json::max_depth - 8, '[');
    const std::vector<std::string> blocks = {
        R"({"Para":{"runs":[["array form",null]]}})",
        R"({"Para":{"style":null,"runs":[{"text":"a","style":null,"unknown":1}],"more":[1,{"x":2}]}})",
        R"({"Para":{"runs":[{"text":"esc\n\u00e9\"q\" caf\u00c3","style":"b\u0041"}]}})",
        "{\"Para\":{\"runs\":[{\"text\":\"caf\xc3\xa9 \xe2\x80\xa2\"}]}}",
        "{\"Para\":{\"runs\":[{\"text\":\"bad \xff\"}]}}",
        "{\"Para\":{\"runs\":[{\"text\":\"tab\tinside\"}]}}",
        R"({"Para":{"runs":[{"text":"a","text":"b"}]}})",
        R"({"Para":{"runs":[{"text":"a"}],"runs":[]}})",
        R"({"Para":{"runs":[]}})",
        R"({"Para":{}})",
        R"({"Para":{"runs":[{"style":"x"}]}})",
        R"({"Para":{"runs":[{"text":5}]}})",
        R"({"Para":{"runs":{}}})",
        R"({"Para":{"style":5,"runs":[]}})",
        R"("Para")",
        R"({"Para":{"runs":[{"text":"a"}]},"Table":{}})",
        R"({"Para":[null,null,[]]})",
        R"({"Table":{"columns":[10],"rows":[10],"cells":[]}})",
        R"({"Para":{"props":{"drop_cap":null,"align":{"Justify":"Left"},"grid":null},"runs":[{"text":"x"}],"start":"NextPage"}})",
        R"({"Para":{"runs":[{"text":"a","props":{"size":null,"language":null,"tracking":2.5}}]}})",
        R"({"Para":{"runs":[{"text":"","special":"SectionMarker","link":null}]}})",
        R"({"Para":{"runs":[{"text":"","special":{"Footnote":"n"}},{"text":"b"}]}})",
        R"({"Para":{"runs":[{"text":"a","props":{"size":"big"}}]}})",
        "{\"Para\":{\"runs\":[{\"text\":\"a\",\"deep\":" + nested_ok + std::string(nested_ok.size(), ']') +
            "}]}}",
        "{\"Para\":{\"runs\":[{\"text\":\"a\",\"deep\":" + nested_over +
            std::string(nested_over.size(), ']') + "}]}}",
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(blocks[i]);
        check(replaced("\"blocks\":[", "\"blocks\":[" + blocks[i] + ","));
    }
    for (const std::string& text :
         {replaced("\"stories\":[{", "\"stories\":[{\"note\":[1],"),
          replaced("\"stories\":[{", "\"stories\":[{\"blocks\":[],"),
          replaced("\"stories\":[{", "\"stories\":[{\"frames\":[],"),
          replaced("\"stories\":[{\"id\":", "\"stories\":[{\"blocks\":[],\"frames\":[],\"x\":")}) {
        SCOPED_TRACE(text.substr(0, 200));
        check(text);
    }
}

// Pages, items and run settings are read straight from the text too; every other shape of theirs, and
// every fault in one, must read as the parsed root reads it.
TEST_F(ReadContentText, PagesOfEveryShapeReadAsTheirParse) {
    const std::string kind = R"("kind":{"Shape":"Rectangle"})";
    const std::string bounds = R"("bounds":{"x0":1,"y0":2.5,"x1":30,"y1":40})";
    const auto item = [&](const std::string& more) {
        return "{\"id\":900,\"layer\":1," + kind + "," + bounds + more + "}";
    };
    const std::vector<std::string> pages = {
        "{\"items\":[" + item("") + "]}",
        "{\"items\":[" + item(R"(,"transform":[1,0,0,1,5,-6.25],"name":"n\u00e9","locked":true)") + "]}",
        "{\"items\":[" + item(R"(,"unknown":{"a":[1]},"appearance":{"opacity":0.5})") + "],\"extra\":1}",
        "{\"items\":[" + item(R"(,"appearance":{"fill":null,"x":[1],"opacity":2,"corner_radius":3})") + "]}",
        "{\"items\":[" + item(R"(,"appearance":{"opacity":0.5,"opacity":1})") + "]}",
        "{\"items\":[" + item(R"(,"appearance":[null,null,4])") + "]}",
        "{\"items\":[" + item(R"(,"appearance":null)") + "]}",
        "{\"items\":[" + item(R"(,"appearance":{"blend":"Nope"})") + "]}",
        "{\"items\":[" + item(R"(,"transform":[1,0,0,1,5])") + "]}",
        "{\"items\":[" + item(R"(,"transform":[1,0,0,1,5,6,7])") + "]}",
        "{\"items\":[" + item(R"(,"transform":[1,0,0,1,5,"6"])") + "]}",
        "{\"items\":[" + item(R"(,"transform":{})") + "]}",
        "{\"items\":[" + item(R"(,"id":901)") + "]}",
        "{\"items\":[" + item(R"(,"bounds":{"x0":1,"y0":2,"x1":3,"y1":4})") + "]}",
        R"({"items":[{"id":900,"layer":1,)" + kind + R"(,"bounds":[1,2,3,4]}]})",
        R"({"items":[{"id":900,"layer":1,)" + kind + R"(,"bounds":{"x0":1,"y0":2,"x1":3,"more":0,"y1":4}}]})",
        R"({"items":[{"id":900,"layer":1,)" + kind + R"(,"bounds":{"x0":1,"y0":2,"x1":3}}]})",
        R"({"items":[{"id":900,"layer":1,)" + kind + R"(,"bounds":{"x0":1,"y0":2,"x1":3,"y1":"4"}}]})",
        R"({"items":[{"id":900,"layer":1,)" + kind + "}]}",
        R"({"items":[[900,"",1,)" + kind.substr(7) + R"(,{"x0":1,"y0":2,"x1":3,"y1":4}]]})",
        R"({"items":[{"id":900,"layer":1,"kind":{"Image":{"asset":null,"fit":"Fit","offset":[1,2],"x":0}},)" +
            bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Image":{"fit":"Fit","offset":[1,2,3]}},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Image":{"fit":"Fit","offset":[1,"2"]}},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Image":{"fit":"Fit","offset":{}}},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Image":{"offset":[1,2]}},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Text":{"story":1,"columns":0,"gutter":1}},)" + bounds +
            "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Text":{"story":1,"columns":2}},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Text":[1,2,3.5]},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Text":{"story":1,"columns":2,"gutter":1},"Image":{}},)" +
            bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":{"Group":[]},)" + bounds + "}]}",
        R"({"items":[{"id":900,"layer":1,"kind":"Text",)" + bounds + "}]}",
        R"({"items":[5]})",
        R"({"items":{}})",
        R"({"items":[],"items":[]})",
        R"({"items":[],"size":{"width":100,"height":200},"master":null})",
        R"({"master":2})",
        R"([[]])",
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]);
        const std::string text = replaced("\"pages\":[", "\"pages\":[" + pages[i] + ",");
        if (i < 3) {
            const Result read = read_content_text(text, content_.chunks);
            EXPECT_TRUE(read.has_value()) << read.error();
        }
        check(text);
    }
    const std::vector<std::string> settings = {
        R"({"size":11.5,"tracking":0.2,"font":{"family":"Serif","weight":700,"italic":false,"width":100}})",
        R"({"size":11.5,"extra":[1]})",
        R"({"size":11.5,"size":12})",
        R"({"underline":null,"language":null})",
        R"({"size":-1e400})",
        R"([null,11.5])",
        R"({"size":"11"})",
        "{}",
    };
    for (std::size_t i = 0; i < settings.size(); ++i) {
        SCOPED_TRACE(settings[i]);
        check(replaced("\"blocks\":[", "\"blocks\":[{\"Para\":{\"runs\":[{\"text\":\"a\",\"props\":" +
                                           settings[i] + "}]}},"));
    }
}

// Nulls, booleans and whole numbers are read as the parse reads them, near misses included.
TEST_F(ReadContentText, ScalarsReadAsTheirParse) {
    const std::vector<std::string> values = {
        "null",
        "nul",
        "nullx",
        "true",
        "tru",
        "false",
        "fals",
        "0",
        "00",
        "07",
        "-0",
        "-7",
        "12.0",
        "9e2",
        "9E-2",
        "1.",
        "0.5e1",
        "1234567890123456789",
        "18446744073709551615",
        "18446744073709551616",
        "99999999999999999999999",
    };
    const std::string rest = R"("kind":{"Shape":"Rectangle"},"bounds":{"x0":1,"y0":2.5,"x1":30,"y1":40})";
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        for (const std::string& item : {"{\"id\":" + value + ",\"layer\":1," + rest + "}",
                                        "{\"id\":900,\"layer\":1," + rest + ",\"locked\":" + value + "}",
                                        "{\"id\":900,\"layer\":1," + rest + ",\"unknown\":" + value + "}"})
            check(replaced("\"pages\":[", "\"pages\":[{\"items\":[" + item + "]},"));
    }
}

// A text of plain paragraphs but for one run anchoring a text frame, which is dropped as the parse
// drops it, while the other inline objects stay.
TEST(ReadContentTextPlain, AnchoredTextFramesAreDropped) {
    namespace model = layout::model;
    model::Document document = model::default_styles(model::Setup{});
    model::Story story;
    story.id = model::take_id(document);
    for (int i = 0; i < 3; ++i) story.blocks.push_back(fixtures::plain_para("text"));
    model::Para objects = fixtures::plain_para("before");
    for (model::RunSpecial special :
         {model::RunSpecial(model::AnchoredObject{fixtures::text_frame(model::take_id(document), story.id)}),
          model::RunSpecial(model::Footnote{"note"})}) {
        model::Run run;
        run.special = std::move(special);
        objects.runs.push_back(std::move(run));
    }
    story.blocks.push_back(std::move(objects));
    document.stories.push_back(std::move(story));

    auto written = write_content(document_from_layout(document), {});
    ASSERT_TRUE(written.has_value());
    const Result read = read_content_text(written->content, written->chunks);
    ASSERT_TRUE(read.has_value()) << read.error();
    expect_same(read, parse_then_read(written->content, written->chunks));
    const auto& runs = std::get<model::Para>(read->layout.stories[0]->blocks[3]).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].special == model::RunSpecial(model::Footnote{"note"}));
}

// A page sits four containers deep: its own members may nest to the limit counted from the root.
TEST_F(ReadContentText, DepthCountsTheLevelsAroundAPage) {
    for (std::size_t nested : {base::json::max_depth - 4, base::json::max_depth - 3}) {
        SCOPED_TRACE(nested);
        const std::string deep = std::string(nested, '[') + std::string(nested, ']');
        const std::string text = replaced("\"pages\":[{", "\"pages\":[{\"deep\":" + deep + ",");
        const Result read = read_content_text(text, content_.chunks);
        EXPECT_EQ(read.has_value(), nested + 4 <= base::json::max_depth);
        check(text);
    }
}

TEST_F(ReadContentText, MissingPicturesAreReportedAsWhenParsed) {
    const Result read = read_content_text(content_.content, {});
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), "a picture's data is missing");
}

}  // namespace
}  // namespace doc_format
