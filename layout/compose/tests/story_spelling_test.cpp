#include "layout/compose/story_spelling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace layout::compose {
namespace {

// Words of "x" letters only are wrong; everything else is right.
bool xs_are_wrong(std::string_view word, std::string_view) {
    return word.find_first_not_of("x") != std::string_view::npos;
}

model::Run text_run(std::string text) {
    model::Run run;
    run.text = std::move(text);
    return run;
}

base::Cow<model::Story> story_of(model::Id id, std::vector<std::string> texts) {
    model::Story story;
    story.id = id;
    for (const std::string& text : texts) story.blocks.emplace_back(model::new_paragraph(std::nullopt, text));
    return base::Cow<model::Story>(std::move(story));
}

TEST(ParagraphLanguage, RunThenStyleThenDocumentThenInterface) {
    model::Document document;
    model::ParagraphStyle french{"fr", "French", std::nullopt, std::nullopt, {}};
    french.props.character.language = std::optional<std::string>("fr-FR");
    document.styles.sheet.paragraph_styles.push_back(french);

    model::Para para = model::new_paragraph("fr", "");
    para.runs = {text_run("a"), text_run("b")};
    EXPECT_EQ(paragraph_language(document, para, 0), "fr-FR");
    para.runs[1].props->language = std::optional<std::string>("de-AT");
    EXPECT_EQ(paragraph_language(document, para, 0), "de-AT");
    para.runs[0].props->language =
        std::optional<std::string>("  ");  // blank: the document's, not the style's
    document.info.language = "hu";
    EXPECT_EQ(paragraph_language(document, para, 0), "hu");
    document.info.language = " ";
    EXPECT_EQ(paragraph_language(document, para, 1), "de");
    EXPECT_EQ(paragraph_language(document, para, 13), "ro");
}

TEST(CollectMisspellings, NextAfterAPositionWrapping) {
    model::Document document;
    document.stories = {story_of(1, {"ok xx fine", "xxx"}), story_of(2, {"all good"}),
                        story_of(3, {"x xxxx"})};
    const auto first = collect_misspellings(document, xs_are_wrong, std::nullopt, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (MisspelledWord{"xx", "en", 1, {0, 3}, {0, 5}}));
    struct Case {
        SpellingPosition after;
        std::string word;
        model::Id story;
    };
    const Case cases[] = {
        {{1, 0, 3}, "xxx", 1},   // from inside a word: the next one
        {{1, 1, 0}, "xxxx", 3},  // on into a later story ("x" alone is not asked about)
        {{3, 0, 2}, "xx", 1},    // from the last: wraps to the first
        {{99, 0, 0}, "xx", 1},   // an unknown story: the first
    };
    for (const Case& c : cases) {
        const auto next = collect_misspellings(document, xs_are_wrong, c.after, 0);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->word, c.word);
        EXPECT_EQ(next->story, c.story);
    }
    model::Document clean;
    clean.stories = {story_of(1, {"fine"})};
    EXPECT_FALSE(collect_misspellings(clean, xs_are_wrong, std::nullopt, 0));
}

TEST(SpellingIssues, AtMost200WithThreeSuggestions) {
    model::Document document;
    std::string text;
    for (int i = 0; i < 250; ++i) text += "xx ";
    document.stories = {story_of(8, {text})};
    const auto issues = spelling_issues(
        document, xs_are_wrong,
        [](std::string_view, std::string_view) {
            return std::vector<std::string>{"a", "b", "c", "d"};
        },
        0);
    ASSERT_EQ(issues.size(), 200u);
    EXPECT_EQ(issues[0].suggestions, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(issues[199].story, 8u);
}

TEST(SpellingMarks, OnlyComposedParagraphsAndCoveredSpans) {
    model::Document document;
    document.stories = {story_of(4, {"ok xx", "xx overset"})};
    ComposedStory composed;
    composed.story_id = 4;
    composed.template_page = 2;
    composed.frames.push_back(ChainFrame{});
    composed.texts = {std::make_shared<const std::string>("ok xx"), std::make_shared<const std::string>("")};
    StoryLine line;
    line.line.start = 0;
    line.line.end = 5;
    line.line.next_start = 5;
    for (std::uint32_t i = 0; i < 5; ++i) {
        line.line.clusters.push_back(
            {i, i + 1, static_cast<float>(i) * 5.0f, static_cast<float>(i + 1) * 5.0f, 0});
    }
    composed.lines.push_back(line);
    const auto marks = story_spelling_marks(document, {composed}, xs_are_wrong, 0);
    ASSERT_EQ(marks.size(), 1u);  // the second paragraph has no composed lines
    EXPECT_EQ(marks[0].paragraph, 0u);
    EXPECT_EQ(marks[0].start, 3u);
    EXPECT_EQ(marks[0].end, 5u);
    EXPECT_EQ(marks[0].template_page, 2u);
    EXPECT_EQ(marks[0].quads.size(), 1u);
    composed.story_id = 5;  // its story is gone
    EXPECT_TRUE(story_spelling_marks(document, {composed}, xs_are_wrong, 0).empty());
}

}  // namespace
}  // namespace layout::compose

namespace layout::compose {
namespace {

// One line a paragraph, one caret span a byte.
ComposedStory one_line_each(const model::Story& story) {
    ComposedStory composed;
    composed.story_id = story.id;
    composed.frames.push_back(ChainFrame{});
    for (std::size_t b = 0; b < story.blocks.size(); ++b) {
        const std::string text = model::paragraph_text(std::get<model::Para>(story.blocks[b]));
        composed.texts.push_back(std::make_shared<const std::string>(text));
        StoryLine line;
        line.block = b;
        line.line.paragraph = b;
        line.line.end = line.line.next_start = text.size();
        for (std::uint32_t i = 0; i < text.size(); ++i)
            line.line.clusters.push_back(
                {i, i + 1, static_cast<float>(i) * 5.0f, static_cast<float>(i + 1) * 5.0f, 0});
        composed.lines.push_back(line);
    }
    return composed;
}

TEST(SpellingMarks, APassTakesTheParagraphsTheLastOneReadAndAsksOnlyAboutTheRest) {
    model::Document document;
    document.stories = {story_of(4, {"ok xx", "xx", "fine"})};
    int asked = 0;
    const text_engine::WordChecker counting = [&](std::string_view word, std::string_view language) {
        ++asked;
        return xs_are_wrong(word, language);
    };
    auto marked = [&](const SpellingMemo* earlier, SpellingMemo* made) {
        asked = 0;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> at;
        for (const SpellingMark& mark : story_spelling_marks(document, {one_line_each(*document.stories[0])},
                                                             counting, 0, earlier, made))
            at.emplace_back(mark.paragraph, mark.start);
        return at;
    };
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> first_marks = {{0, 3}, {1, 0}};
    SpellingMemo first;
    EXPECT_EQ(marked(nullptr, &first), first_marks);
    EXPECT_EQ(asked, 4);
    SpellingMemo second;
    EXPECT_EQ(marked(&first, &second), first_marks);
    EXPECT_EQ(asked, 0) << "nothing changed";

    document.stories.make_mut(0).make_mut().blocks.make_mut(1) =
        model::new_paragraph(std::nullopt, "good xxx");
    SpellingMemo third;
    EXPECT_EQ(marked(&second, &third),
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {1, 5}}));
    EXPECT_EQ(asked, 2) << "only the edited paragraph";

    document.info.language = "de";
    SpellingMemo fourth;
    marked(&third, &fourth);
    EXPECT_EQ(asked, 5) << "another language reads every paragraph again";
}

// A paragraph edited in place is marked as a fresh pass marks it, asking only about the words between
// the spaces around the edit.
TEST(SpellingMarks, AnEditedParagraphIsMarkedAsAFreshPassMarksIt) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"ok xx fine xxx", "ok xxx fine xxx"},      // typed into a wrong word
        {"ok xxxx fine xx", "ok xx xx fine xx"},    // a space splits a word
        {"ok xx xx fine xx", "ok xxxx fine xx"},    // a space taken out joins two
        {"xx ok xx", "axx ok xx"},                  // at the start
        {"ok xx", "ok xxx"},                        // at the end
        {"xx fine xx", "fine xx"},                  // the start taken away
        {"fine xx more xx", "fine xx mo@rexx xx"},  // an address, not a word
        {"naïve xx é xx", "naïve xx éé xxx"},       // letters beyond ASCII
        {"ok\txx xx", "ok\txxx xx"},                // a tab
        {"xx ok", "ok xx"},                         // nothing shared
        {"ok xx", "ok xx"},                         // the same text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        model::Document document;
        document.stories = {story_of(4, {"xx first", c.before})};
        const auto marks = [&](const SpellingMemo* earlier, SpellingMemo* made) {
            std::vector<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> at;
            for (const SpellingMark& mark : story_spelling_marks(
                     document, {one_line_each(*document.stories[0])}, xs_are_wrong, 0, earlier, made))
                at.emplace_back(mark.paragraph, mark.start, mark.end);
            return at;
        };
        SpellingMemo first;
        marks(nullptr, &first);
        document.stories.make_mut(0).make_mut().blocks.make_mut(1) =
            model::new_paragraph(std::nullopt, c.after);
        SpellingMemo second;
        EXPECT_EQ(marks(&first, &second), marks(nullptr, nullptr));
    }

    // A letter typed into a long paragraph asks about the word it went into.
    model::Document document;
    std::string words;
    for (int i = 0; i < 50; ++i) words += "fine xx ";
    document.stories = {story_of(4, {words})};
    int asked = 0;
    const text_engine::WordChecker counting = [&](std::string_view word, std::string_view language) {
        ++asked;
        return xs_are_wrong(word, language);
    };
    SpellingMemo first;
    (void)story_spelling_marks(document, {one_line_each(*document.stories[0])}, counting, 0, nullptr, &first);
    words.insert(words.begin() + 100, 'x');
    document.stories.make_mut(0).make_mut().blocks.make_mut(0) = model::new_paragraph(std::nullopt, words);
    asked = 0;
    SpellingMemo second;
    EXPECT_EQ(
        story_spelling_marks(document, {one_line_each(*document.stories[0])}, counting, 0, &first, &second)
            .size(),
        50u);
    EXPECT_EQ(asked, 1);
}

// Paragraphs on pages not asked for are neither read nor marked; a template's story is marked whole.
TEST(SpellingMarks, OnlyTheParagraphsOnThePagesAskedFor) {
    model::Document document;
    document.stories = {story_of(4, {"xx", "ok xx", "xxx", "fine xx"})};
    ComposedStory composed = one_line_each(*document.stories[0]);
    // Two frames on page 7.
    composed.frames.resize(4);
    composed.frames.make_mut(1).page_index = 3;
    composed.frames.make_mut(2).page_index = 7;
    composed.frames.make_mut(3).page_index = 7;
    for (std::size_t line = 1; line < 4; ++line) composed.lines.mutable_at(line).chain_frame = line;
    int asked = 0;
    const text_engine::WordChecker counting = [&](std::string_view word, std::string_view language) {
        ++asked;
        return xs_are_wrong(word, language);
    };
    auto paragraphs = [&](const std::vector<std::uint64_t>* pages) {
        asked = 0;
        std::vector<std::uint64_t> marked;
        for (const SpellingMark& mark :
             story_spelling_marks(document, {composed}, counting, 0, nullptr, nullptr, pages))
            marked.push_back(mark.paragraph);
        return marked;
    };
    const std::vector<std::uint64_t> none;
    // Lines known to run in frame order are found through their frames, and frames known to run in page
    // order through their pages; the answers are the same.
    const std::vector<std::pair<bool, bool>> orders{{false, false}, {true, false}, {true, true}};
    for (const auto& [lines_in_order, frames_in_order] : orders) {
        SCOPED_TRACE(testing::Message()
                     << "lines in order " << lines_in_order << ", frames " << frames_in_order);
        composed.lines_in_frame_order = lines_in_order;
        composed.frames_in_page_order = frames_in_order;
        const std::vector<std::uint64_t> middle{3};
        EXPECT_EQ(paragraphs(&middle), (std::vector<std::uint64_t>{1}));
        EXPECT_EQ(asked, 2);
        const std::vector<std::uint64_t> ends{0, 7};
        EXPECT_EQ(paragraphs(&ends), (std::vector<std::uint64_t>{0, 2, 3}));
        const std::vector<std::uint64_t> last{7, 7};
        EXPECT_EQ(paragraphs(&last), (std::vector<std::uint64_t>{2, 3}));
        const std::vector<std::uint64_t> unplaced{1, 5, 9};
        EXPECT_TRUE(paragraphs(&unplaced).empty());
        EXPECT_TRUE(paragraphs(&none).empty());
        EXPECT_EQ(paragraphs(nullptr), (std::vector<std::uint64_t>{0, 1, 2, 3}));
    }
    composed.template_page = 1;
    EXPECT_EQ(paragraphs(&none), (std::vector<std::uint64_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace layout::compose
