#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_write.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/ai/ai_edits.hpp"
#include "quirel_app/ai/read_replies.hpp"

namespace quirel_app::ai {
namespace {

namespace model = layout::model;
using base::json::write_compact;

model::Para para(std::optional<std::string> style, std::string_view text) {
    return model::new_paragraph(std::move(style), text);
}

model::Para picture_only() {
    model::Para p;
    model::Run object;
    object.special = model::RunSpecial{model::PageNumber{}};
    p.runs.push_back(std::move(object));
    return p;
}

model::Story story(model::Id id, model::BlockList blocks, std::vector<model::Id> frames = {}) {
    model::Story s;
    s.id = id;
    s.blocks = std::move(blocks);
    s.frames = std::move(frames);
    return s;
}

TEST(ReadReplies, StoryBlocks) {
    model::Table table;
    table.columns = {10, 10, 10};
    table.rows = {5, 5};
    const std::vector<std::pair<model::BlockList, std::string>> cases{
        {{}, "[]"},
        {{picture_only()}, R"([{"index":0,"style":null,"text":""}])"},
        {{para("h1", "Title"), table,
          para(std::nullopt,
               "a\xEF\xBF\xBC"
               "b")},
         R"([{"index":0,"style":"h1","text":"Title"},{"index":1,"table":{"rows":2,"columns":3}},)"
         R"({"index":2,"style":null,"text":"ab"}])"},
    };
    for (const auto& [blocks, expected] : cases)
        EXPECT_EQ(write_compact(story_blocks_json(blocks)), expected);
    model::BlockList many(5, para("body", "x"));
    EXPECT_EQ(story_blocks_json(many, 3, 10).size(), 2u);
    EXPECT_EQ(story_blocks_json(many, 0, 2).size(), 2u);
}

TEST(ReadReplies, Stories) {
    model::StoryList stories;
    const std::string long_text = std::string(299, 'a') + "\xC3\xA9" + "tail";
    stories.push_back(base::Cow<model::Story>(story(1, {para("body", long_text)}, {5, 6, 7})));
    stories.push_back(
        base::Cow<model::Story>(story(2, {para("body", "two words"), para("body", " and  three ")})));
    const std::vector<model::Id> overset{2};
    const auto list = stories_json(stories, overset);
    EXPECT_EQ(write_compact(list[0].find("frames")[0]), "[5,6,7]");
    EXPECT_EQ(list[0].find("beginning")->as_string(), std::string(299, 'a') + "\xC3\xA9");
    EXPECT_TRUE(list[0].find("fits")->as_bool());
    EXPECT_EQ(write_compact(list[1]),
              R"({"id":2,"frames":[],"words":4,"fits":false,"beginning":"two words\n and  three "})");
    for (model::Id id = 3; id <= 2001; ++id) stories.push_back(base::Cow<model::Story>(story(id, {})));
    EXPECT_EQ(stories_json(stories, {}).size(), 2000u);
}

TEST(ReadReplies, StylesAndFindings) {
    const model::Document document = model::default_styles(model::Setup{});
    const auto styles = paragraph_styles_json(document.styles);
    ASSERT_GT(styles.size(), 0u);
    for (const auto& style : styles.items()) EXPECT_FALSE(style.find("name")->as_string().empty());
    const std::vector<layout::compose::SpellingIssue> findings{{"teh", 4, 2, {"the", "ten"}}};
    EXPECT_EQ(write_compact(spelling_findings_json(findings)),
              R"([{"story":4,"paragraph":2,"word":"teh","suggestions":["the","ten"]}])");
    EXPECT_EQ(all_page_indices(3), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_TRUE(all_page_indices(0).empty());
}

TEST(ReadReplies, PlacedTextBecomesOneParagraphALine) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"a\r\nb\n", {"a", "b", ""}}, {"", {""}},         {"one", {"one"}},
        {"\n\n", {"", "", ""}},       {"a\rb", {"a\rb"}},
    };
    for (const auto& [text, lines] : cases) {
        const auto blocks = paragraphs_of_text(text, "h2");
        std::vector<std::string> got;
        for (const auto& block : blocks) {
            const auto& p = std::get<model::Para>(block);
            EXPECT_EQ(p.style, "h2");
            EXPECT_LE(p.runs.size(), 1u);
            got.push_back(model::paragraph_text(p));
        }
        EXPECT_EQ(got, lines) << text;
    }
}

}  // namespace
}  // namespace quirel_app::ai
