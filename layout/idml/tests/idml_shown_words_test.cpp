#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_shown_words.hpp"
#include "layout/idml/idml_story_writer.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/whole_document.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;
using testing::special_run;
using testing::styled_para;
using testing::text_run;

// Three pages numbered 1, 10 and 11 (a section "Two" starts on the second), one story on them: a
// heading and a paragraph holding `mark` between brackets on the second page, an anchor on the third.
Document three_pages(RunSpecial mark) {
    Document document = default_styles(Setup{});
    document.info.title = "The Book";
    document.info.author = "A. Writer";
    document.sections = {Section{0, 1, NumberStyle::Arabic, "", "One"},
                         Section{1, 10, NumberStyle::Arabic, "", "Two"}};
    document.variables = {
        {"Title", TitleVariable{}},           {"Author", AuthorVariable{}},     {"File", FileNameVariable{}},
        {"Date", DateVariable{"dd.MM.yyyy"}}, {"Chapter", RunningHeader{"h1"}}, {"Part", SectionMarker{}},
        {"Status", CustomVariable{"Draft"}},
    };
    Para second = styled_para("h1", {text_run("Chapter Two")});
    second.start = ParaStart::NextPage;
    Para third = styled_para("body", {special_run(Anchor{"there"}), text_run("The end.")});
    third.start = ParaStart::NextPage;
    Story story;
    story.id = take_id(document);
    story.blocks = BlockList(std::vector<Block>{
        styled_para("body", {text_run("Start.")}),
        second,
        styled_para("body", {text_run("["), special_run(std::move(mark)), text_run("]")}),
        third,
    });
    testing::place_story(document, std::move(story), {36, 36, 559, 806});
    testing::thread_onto_new_page(document);
    testing::thread_onto_new_page(document);
    return document;
}

compose::CompositionJob dated_job() {
    compose::CompositionJob job;
    job.file_name = "book.qrld";
    job.date = {2026, 3, 4};
    return job;
}

// The Content elements of the paragraph that holds the mark, joined by "|".
std::string written_brackets(const Document& document, const ShownWords& shown) {
    IdmlColorTable colours{document, {}, {}};
    IdmlHyperlinks links;
    const std::string body = idml_story_body(colours, links, shown, *document.stories[0]);
    std::string out;
    const std::size_t from = body.find("<Content>[</Content>");
    const std::size_t to = body.find("<Content>]</Content>", from);
    for (std::size_t at = body.find("<Content>", from); at != std::string::npos && at <= to;
         at = body.find("<Content>", at)) {
        at += 9;
        out += body.substr(at, body.find("</Content>", at) - at) + "|";
    }
    return out;
}

// What the file has no mark for is written as the words our layout shows for it on its page, so
// another program shows the same line.
TEST(IdmlShownWords, EachIsWrittenAsTheWordsItShowsOnItsPage) {
    const struct {
        const char* kind;
        RunSpecial mark;
        const char* written;
    } cases[] = {
        {"next page", PageNumber{PageNumberKind::Next}, "[|11|]|"},
        {"previous page", PageNumber{PageNumberKind::Previous}, "[|1|]|"},
        {"page count", PageNumber{PageNumberKind::Count}, "[|3|]|"},
        {"cross-reference found", CrossRef{Anchor{"there"}, "see page {page}", "?"}, "[|see page 11|]|"},
        {"cross-reference to a heading", CrossRef{HeadingTarget{"Chapter Two"}, "{text}, page {page}", "?"},
         "[|Chapter Two, page 10|]|"},
        {"cross-reference missing", CrossRef{Anchor{"nowhere"}, "see page {page}", "(gone)"}, "[|(gone)|]|"},
        {"title", VariableRef{"Title"}, "[|The Book|]|"},
        {"author", VariableRef{"Author"}, "[|A. Writer|]|"},
        {"file name", VariableRef{"File"}, "[|book.qrld|]|"},
        {"date", VariableRef{"Date"}, "[|04.03.2026|]|"},
        {"running header", VariableRef{"Chapter"}, "[|Chapter Two|]|"},
        {"section marker variable", VariableRef{"Part"}, "[|Two|]|"},
        {"custom text", VariableRef{"Status"}, "[|Draft|]|"},
        // What shows nothing is left out, as an empty run is.
        {"unknown variable", VariableRef{"Nothing"}, "[|]|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Document document = three_pages(c.mark);
        EXPECT_EQ(written_brackets(document, idml_shown_words(document, dated_job())), c.written);
    }
}

// A template's story stands on every page of it: what shows its own page there has no one text and stays
// out, where one page's words would stand on all of them; what is the same on every page is written.
TEST(IdmlShownWords, ATemplatesPageDependentWordsStayOut) {
    Document document = three_pages(PageNumber{PageNumberKind::Count});
    Story header;
    header.id = take_id(document);
    header.blocks = BlockList(std::vector<Block>{styled_para(
        "body",
        {special_run(VariableRef{"Chapter"}), text_run(" / "), special_run(PageNumber{PageNumberKind::Next}),
         text_run(" / "), special_run(PageNumber{PageNumberKind::Count}), text_run(" / "),
         special_run(VariableRef{"Title"})})});
    Item frame;
    frame.id = take_id(document);
    frame.bounds = {36, 10, 559, 30};
    TextFrame text;
    text.story = header.id;
    frame.kind = text;
    header.frames = {frame.id};
    Master master;
    master.id = take_id(document);
    master.name = "A";
    master.right.items.make_mut().push_back(frame);
    master.left.items.make_mut().push_back(frame);
    document.masters.push_back(master);
    for (std::size_t p = 0; p < document.pages.size(); ++p) document.pages.make_mut(p).master = master.id;
    document.stories.emplace_back(std::move(header));

    const ShownWords shown = idml_shown_words(document, dated_job());
    const Para& para = std::get<Para>(document.stories.back()->blocks[0]);
    EXPECT_FALSE(shown.contains(&para.runs[0]));  // the running header
    EXPECT_FALSE(shown.contains(&para.runs[2]));  // the next page's number
    ASSERT_TRUE(shown.contains(&para.runs[4]));
    EXPECT_EQ(shown.at(&para.runs[4]), "3");
    ASSERT_TRUE(shown.contains(&para.runs[6]));
    EXPECT_EQ(shown.at(&para.runs[6]), "The Book");
}

// The marks the file has stay marks, and the novel's kind of document, without such a run, is not
// composed for them.
TEST(IdmlShownWords, WhatTheFileMarksIsNotSpelledOut) {
    const RunSpecial marked[] = {PageNumber{PageNumberKind::Current}, SectionMarker{}, Anchor{"here"}};
    for (const RunSpecial& mark : marked) {
        const Document document = three_pages(mark);
        EXPECT_TRUE(idml_shown_words(document, dated_job()).empty());
    }
    const ShownWords none;
    EXPECT_NE(written_brackets(three_pages(PageNumber{PageNumberKind::Current}), none).find("[|]|"),
              std::string::npos);
}

// Read back, the words are plain text of the same characters: the check says so by name, and fails
// with the lost words when they are not there.
TEST(IdmlShownWords, TheCheckNamesWordsThatCameBackAsText) {
    const Document document = three_pages(CrossRef{Anchor{"there"}, "see page {page}", "?"});
    const auto check = check_idml_round_trip(document);
    ASSERT_FALSE(check.has_value());
    EXPECT_EQ(check.error(), "the cross-reference \"see page 11\" in paragraph 3 came back as text");

    const ShownWords shown = idml_shown_words(document, dated_job());
    auto back = read_idml(*write_idml(document, shown));
    ASSERT_TRUE(back.has_value());
    Para lost = std::get<Para>(back->stories[0]->blocks[2]);
    lost.runs.erase(lost.runs.begin() + 1);
    back->stories.make_mut(0).make_mut().blocks.make_mut(2) = lost;
    const auto compared = compare_idml_round_trip(document, *back, shown);
    ASSERT_FALSE(compared.has_value());
    EXPECT_TRUE(compared.error().starts_with("the text of paragraph 3 (\"[see page 11]\") came back as"))
        << compared.error();
}

}  // namespace
}  // namespace layout::idml
