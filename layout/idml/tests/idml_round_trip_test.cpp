#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/cell_look.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/tables.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;
using testing::place_story;
using testing::text_para;
using testing::text_run;

bool near(const Rect& a, const Rect& b) {
    const double t = 0.01;
    return std::abs(a.x0 - b.x0) < t && std::abs(a.y0 - b.y0) < t && std::abs(a.x1 - b.x1) < t &&
           std::abs(a.y1 - b.y1) < t;
}

std::vector<Rect> text_frame_boxes(const Document& document) {
    std::vector<Rect> boxes;
    for (const Page& page : document.pages) {
        for (const Item& item : *page.items) {
            if (as_text_frame(item)) boxes.push_back(item.transform.apply(item.bounds));
        }
    }
    return boxes;
}

// Thread order as positions of frames among all text frames of the pages, story by story in text order.
std::vector<std::vector<std::size_t>> thread_positions(const Document& document) {
    std::vector<Id> order;
    for (const Page& page : document.pages) {
        for (const Item& item : *page.items) {
            if (as_text_frame(item)) order.push_back(item.id);
        }
    }
    std::vector<std::vector<std::size_t>> threads;
    for (const auto& story : document.stories) {
        std::vector<std::size_t> positions;
        for (Id frame : story->frames) {
            const auto at = std::find(order.begin(), order.end(), frame);
            if (at != order.end()) positions.push_back(static_cast<std::size_t>(at - order.begin()));
        }
        if (positions.size() > 1) threads.push_back(positions);
    }
    std::sort(threads.begin(), threads.end());
    return threads;
}

// The document written as IDML and read back, or nothing when either fails.
std::optional<Document> written_and_read(const Document& document) {
    auto bytes = write_idml(document);
    EXPECT_TRUE(bytes);
    if (!bytes) return std::nullopt;
    auto back = read_idml(std::move(*bytes));
    EXPECT_TRUE(back);
    if (!back) return std::nullopt;
    return std::move(*back);
}

// The document read back from its IDML, after the round-trip check has passed on it.
std::optional<Document> checked_and_read(const Document& document) {
    const auto check = check_idml_round_trip(document);
    EXPECT_TRUE(check.has_value()) << check.error();
    return written_and_read(document);
}

// The check passes on the document and on what reading it back gives, which `look_at` is shown and the
// document becomes.
void expect_kept_twice(Document& document, const std::function<void(const Document&)>& look_at = {}) {
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        const auto check = check_idml_round_trip(document);
        EXPECT_TRUE(check.has_value()) << check.error();
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        if (look_at) look_at(*back);
        document = std::move(*back);
    }
}

TEST(IdmlRoundTrip, TemplatesComeBackWithPagesTextFramesAndThreads) {
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i) {
        SCOPED_TRACE(layout::samples::sample_ids[i]);
        const Document document = layout::samples::build_sample_document(i).layout;
        const auto check = check_idml_round_trip(document);
        EXPECT_TRUE(check.has_value()) << check.error();
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        for (std::size_t p = 0; p < document.pages.size() && p < back->pages.size(); ++p) {
            EXPECT_NEAR(page_size(document, p).width, page_size(*back, p).width, 0.001);
            EXPECT_NEAR(page_size(document, p).height, page_size(*back, p).height, 0.001);
        }
        const auto before = text_frame_boxes(document);
        const auto after = text_frame_boxes(*back);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t f = 0; f < before.size(); ++f) EXPECT_TRUE(near(before[f], after[f])) << f;
        EXPECT_EQ(thread_positions(document), thread_positions(*back));
    }
}

// The templates' picture placeholders come back as picture frames, not as rectangles, each where it was,
// for two generations.
TEST(IdmlRoundTrip, TemplatesKeepTheirEmptyPictureFrames) {
    std::size_t templates_with_frames = 0;
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i) {
        SCOPED_TRACE(layout::samples::sample_ids[i]);
        Document document = layout::samples::build_sample_document(i).layout;
        const auto frames = testing::empty_picture_frames(document);
        if (!frames.empty()) ++templates_with_frames;
        for (int generation = 0; generation < 2; ++generation) {
            auto back = written_and_read(document);
            ASSERT_TRUE(back);
            const auto back_frames = testing::empty_picture_frames(*back);
            EXPECT_EQ(back_frames.size(), frames.size()) << generation;
            EXPECT_TRUE(testing::same_page_boxes(back_frames, frames)) << generation;
            for (std::size_t p = 0; p < document.pages.size() && p < back->pages.size(); ++p)
                EXPECT_EQ(item_kinds(*back->pages[p].items), item_kinds(*document.pages[p].items)) << p;
            document = std::move(*back);
        }
    }
    EXPECT_GE(templates_with_frames, 6u);
}

// A page with an item of every kind, a group among them, and a story holding a table between two
// paragraphs: each comes back as the kind it was, over two generations.
TEST(IdmlRoundTrip, EveryItemKindAndTheTablesComeBack) {
    Document document = default_styles(layout::model::Setup{});
    auto item = [&](ItemKind kind, double x) {
        Item out;
        out.id = take_id(document);
        out.bounds = {x, 0, x + 40, 30};
        out.kind = std::move(kind);
        return out;
    };
    Story story;
    story.id = take_id(document);
    auto para = [](std::string text) {
        Para out;
        layout::model::Run run;
        run.text = std::move(text);
        out.runs = {run};
        return out;
    };
    Table table;
    table.columns = {40, 40, 40};
    table.rows = {12, 12};
    for (std::uint64_t r = 0; r < 2; ++r) {
        for (std::uint64_t c = 0; c < 3; ++c) {
            Cell cell;
            cell.row = r;
            cell.column = c;
            cell.paragraphs = {para("cell")};
            table.cells.push_back(cell);
        }
    }
    story.blocks = {para("before"), table, para("after")};
    TextFrame text;
    text.story = story.id;
    const layout::model::Path open{
        {geometry::MoveTo{{0, 0}}, geometry::LineTo{{20, 30}}, geometry::LineTo{{40, 0}}}};
    std::vector<Item> items = {item(text, 0),
                               item(ImageFrame{}, 50),
                               item(Shape{layout::model::Rectangle{}}, 100),
                               item(Shape{Line{}}, 150),
                               item(Shape{open}, 200),
                               item(Group{{item(Shape{Ellipse{}}, 250), item(Shape{Line{}}, 300)}}, 0)};
    story.frames = {items[0].id};
    document.stories.emplace_back(std::move(story));
    document.pages = layout::model::PageList(std::vector<Page>(1));
    document.pages.make_mut(0).items = ItemList(std::move(items));
    expect_kept_twice(document, [&](const Document& back) {
        EXPECT_EQ(item_kinds(*back.pages.at(0).items), "text image shape line line group(shape line)");
        EXPECT_EQ(story_tables(back), std::vector<std::string>{"table 2x3"});
    });
}

Para list_item(std::string text, List list) {
    Para para;
    para.runs = {text_run(std::move(text))};
    para.list = std::optional<List>(std::move(list));
    return para;
}

// A page with one frame of one story: a paragraph with a link, three list items of three kinds and levels,
// a bold run with blanks after a line break, and an empty last paragraph with a style and a format.
Document made_document() {
    Document document = default_styles(layout::model::Setup{});
    Story story;
    story.id = take_id(document);
    Para intro;
    layout::model::Run link = text_run("the site");
    link.link = UrlLink{"https://example.org/a?b=1&c=2"};
    intro.runs = {text_run("See "), link, text_run(" first.")};
    Para lines;
    layout::model::Run bold = text_run("Dear reader,\xE2\x80\xA8    thank you.");
    bold.props->font = FontRequest{"Helvetica", 700, false, 100};
    lines.runs = {bold};
    Para last;
    last.style = "h2";
    last.props->align = Align::center();
    last.props->space_before = 7.0f;
    story.blocks = {intro,
                    list_item("one", List{Bullet{U'\u2022'}, 0, 14.0}),
                    list_item("two", List{Numbered{NumberStyle::RomanUpper, 5, ")"}, 1, 14.0}),
                    list_item("three", List{Bullet{U'\u2013'}, 2, 14.0}),
                    lines,
                    last};
    place_story(document, std::move(story), {0, 0, 300, 400});
    return document;
}

const Para& paragraph_at(const Document& document, std::size_t p) {
    return std::get<Para>(document.stories.at(0)->blocks.at(p));
}

// Lists, links, formats and every character of the story come back as they were, over two generations.
TEST(IdmlRoundTrip, ListsLinksFormatsAndEveryCharacterComeBack) {
    Document document = made_document();
    const Document original = document;
    expect_kept_twice(document, [&](const Document& back) {
        ASSERT_EQ(back.stories.at(0)->blocks.size(), 6u);
        for (std::size_t p = 1; p <= 3; ++p)
            EXPECT_EQ(paragraph_at(back, p).list, paragraph_at(original, p).list);
        EXPECT_EQ(paragraph_at(back, 0).runs.at(1).link, paragraph_at(original, 0).runs.at(1).link);
        EXPECT_FALSE(paragraph_at(back, 0).runs.at(0).link);
        EXPECT_EQ(paragraph_at(back, 4).runs.at(0).text, "Dear reader,\xE2\x80\xA8    thank you.");
        const Para& last = paragraph_at(back, 5);
        EXPECT_TRUE(last.runs.empty());
        EXPECT_EQ(last.style, "h2");
        EXPECT_EQ(last.props->align, Align::center());
        EXPECT_EQ(last.props->space_before, 7.0f);
    });
}

// Every weight from thin to black, upright and italic, all small caps and languages with and without an
// English name come back.
// Every weight at every width with a name, upright and italic: a condensed face is not sent out as its
// family's normal width.
TEST(IdmlRoundTrip, WeightsWidthsCapsAndLanguagesComeBack) {
    Document document = made_document();
    Para para;
    for (std::uint16_t weight = 100; weight <= 900; weight += 100) {
        for (std::uint16_t width : {50, 62, 75, 87, 100, 112, 125, 150, 200}) {
            for (bool italic : {false, true}) {
                layout::model::Run run = text_run(fmt::format("w{}/{}{} ", weight, width, italic ? "i" : ""));
                run.props->font = FontRequest{"Helvetica", weight, italic, width};
                para.runs.push_back(run);
            }
        }
    }
    for (const char* language : {"en-GB", "de", "ja-JP"}) {
        layout::model::Run run = text_run(language);
        run.props->language = std::optional<std::string>(language);
        para.runs.push_back(run);
    }
    layout::model::Run small = text_run("small");
    small.props->caps = Caps::AllSmallCaps;
    para.runs.push_back(small);
    document.stories.make_mut(0).make_mut().blocks.push_back(para);
    expect_kept_twice(document);
}

// Every OpenType switch, figure style and stylistic set the file has comes back, on a run and in a
// character style, and so does a list that turns off what the style turns on.
TEST(IdmlRoundTrip, OpenTypeFeaturesComeBack) {
    Document document = made_document();
    CharacterStyle styled;
    styled.id = "figures";
    styled.name = "Figures";
    styled.props.features = std::vector<Feature>{{make_tag("tnum"), 1}, {make_tag("onum"), 1}};
    document.styles.sheet.character_styles.push_back(styled);
    const auto on = [](const char(&tag)[5]) { return Feature{make_tag(tag), 1}; };
    const std::vector<std::vector<Feature>> lists = {
        {on("dlig"), on("frac"), on("hist"), on("ordn"), on("zero"), on("salt"), on("swsh"), on("titl")},
        {Feature{make_tag("calt"), 0}, on("ss01"), on("ss20")},
        {on("lnum"), on("tnum")},
        {on("pnum"), on("lnum")},
        {on("pnum"), on("onum"), on("ss07")},
        {on("frac")},
    };
    Para para;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        layout::model::Run run = text_run(fmt::format("list {} ", i));
        run.props->features = lists[i];
        para.runs.push_back(run);
    }
    layout::model::Run in_style = text_run("in style ");
    in_style.style = "figures";
    para.runs.push_back(in_style);
    in_style.text = "over style";
    in_style.props->features = std::vector<Feature>{on("frac")};
    para.runs.push_back(in_style);
    document.stories.make_mut(0).make_mut().blocks.push_back(para);
    expect_kept_twice(document);
}

// A paragraph's hyphenation settings and the lines it keeps together come back whole, and the check
// compares them.
TEST(IdmlRoundTrip, HyphenationAndKeepSettingsComeBack) {
    Document document = made_document();
    BlockList& blocks = document.stories.make_mut(0).make_mut().blocks;
    Para para = std::get<Para>(blocks[4]);
    para.props->hyphenation = Hyphenation{true, 7, 3, 4, 2, false, 50.0f};
    para.props->keep = Keep{2, true, 3, 2};
    blocks.make_mut(4) = para;
    const auto check = check_idml_round_trip(document);
    EXPECT_TRUE(check.has_value()) << check.error();
    auto back = written_and_read(document);
    ASSERT_TRUE(back);
    EXPECT_EQ(paragraph_at(*back, 4).props->hyphenation, para.props->hyphenation);
    EXPECT_EQ(paragraph_at(*back, 4).props->keep, para.props->keep);

    // Lines kept apart, or fewer lines of the next paragraph kept with this one, move pages: both are losses.
    for (const Keep& changed : {Keep{2, false, 3, 2}, Keep{1, true, 3, 2}}) {
        SCOPED_TRACE(changed.with_next);
        Document lost = document;
        Para kept_apart = para;
        kept_apart.props->keep = changed;
        lost.stories.make_mut(0).make_mut().blocks.make_mut(4) = kept_apart;
        const auto compared = compare_idml_round_trip(document, lost);
        ASSERT_FALSE(compared.has_value());
        EXPECT_TRUE(compared.error().starts_with("the paragraph format of paragraph 5")) << compared.error();
    }
}

// A long paragraph that came back changed far into its text is quoted from a little before the change,
// not from its start, where both read the same.
TEST(IdmlRoundTrip, ALongParagraphIsQuotedNearItsChange) {
    Document document = made_document();
    const std::string start(50, 'a');
    document.stories.make_mut(0).make_mut().blocks.make_mut(4) = text_para(start + "\u00e9cdefghijklm");
    Document lost = document;
    lost.stories.make_mut(0).make_mut().blocks.make_mut(4) = text_para(start + "\u00e9cdefghijk");
    const auto compared = compare_idml_round_trip(document, lost);
    ASSERT_FALSE(compared.has_value());
    EXPECT_EQ(compared.error(),
              "the text of paragraph 5 (\"...\u00e9cdefghijklm\") came back as "
              "\"...\u00e9cdefghijk\"");
}

// The comparison of the round trip says what was lost: a list, a link, a format, a character or a paragraph.
TEST(IdmlRoundTrip, TheCheckSaysWhatWasLost) {
    const Document document = made_document();
    EXPECT_TRUE(compare_idml_round_trip(document, document).has_value());
    const struct {
        void (*lose)(Para& intro, Para& item, Para& lines, BlockList& blocks);
        const char* said;
    } cases[] = {
        {[](Para&, Para& item, Para&, BlockList&) { item.list = std::nullopt; },
         "the list of paragraph 3 (numbered I) from 5 level 2 step 14) came back as none"},
        {[](Para&, Para& item, Para&, BlockList&) { std::get<Numbered>((*item.list)->kind).start = 1; },
         "the list of paragraph 3 (numbered I) from 5 level 2 step 14) came back as numbered I) from 1 level "
         "2 "
         "step 14"},
        {[](Para& intro, Para&, Para&, BlockList&) { intro.runs[1].link = std::nullopt; },
         "the link of \"the site\" in paragraph 1 (https://example.org/a?b=1&c=2) came back as none"},
        {[](Para& intro, Para&, Para&, BlockList&) { intro.runs[1].props->underline = true; },
         "the character format of \"the site\" in paragraph 1 (Arial 400 10pt in Black) came back as "
         "Arial 400 10pt underlined in Black"},
        {[](Para&, Para&, Para& lines, BlockList&) { lines.runs[0].props->font.reset(); },
         "the character format of \"Dear reader,\xE2\x80\xA8    thank you.\" in paragraph 5 (Helvetica 700 "
         "10pt in "
         "Black) came back as Arial 400 10pt in Black"},
        {[](Para&, Para&, Para& lines, BlockList&) { lines.runs[0].props->font->width = 75; },
         "the character format of \"Dear reader,\xE2\x80\xA8    thank you.\" in paragraph 5 (Helvetica 700 "
         "10pt in Black) came back as Helvetica 700 10pt at width 75 in Black"},
        {[](Para&, Para&, Para& lines, BlockList&) {
             lines.runs[0].text = "Dear reader,\xE2\x80\xA8thank you.";
         },
         "the text of paragraph 5 (\"Dear reader,\xE2\x80\xA8    thank you.\") came back as \"Dear "
         "reader,\xE2\x80\xA8thank you.\""},
        {[](Para&, Para&, Para&, BlockList& blocks) { blocks.erase(blocks.begin() + 5); },
         "a story of 6 paragraphs came back with 5"},
        {[](Para&, Para&, Para&, BlockList& blocks) {
             std::get<Para>(blocks.make_mut(5)).props->align.reset();
         },
         "the paragraph format of paragraph 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Document lost = document;
        BlockList blocks = lost.stories.at(0)->blocks;
        Para intro = std::get<Para>(blocks[0]);
        Para item = std::get<Para>(blocks[2]);
        Para lines = std::get<Para>(blocks[4]);
        c.lose(intro, item, lines, blocks);
        blocks.make_mut(0) = intro;
        blocks.make_mut(2) = item;
        blocks.make_mut(4) = lines;
        lost.stories.make_mut(0).make_mut().blocks = blocks;
        const auto compared = compare_idml_round_trip(document, lost);
        ASSERT_FALSE(compared.has_value());
        EXPECT_TRUE(compared.error().starts_with(c.said)) << compared.error();
    }
}

// A text variable the file has no mark for comes back as its words, and the check names it, not nothing.
TEST(IdmlRoundTrip, TheCheckNamesATextVariableThatCameBackAsItsWords) {
    Document document = made_document();
    document.variables.push_back({"Chapter", CustomVariable{"Draft"}});
    BlockList& blocks = document.stories.make_mut(0).make_mut().blocks;
    Para lines = std::get<Para>(blocks[4]);
    layout::model::Run variable;
    variable.special = RunSpecial{VariableRef{"Chapter"}};
    lines.runs.push_back(variable);
    blocks.make_mut(4) = lines;
    const auto check = check_idml_round_trip(document);
    ASSERT_FALSE(check.has_value());
    EXPECT_EQ(check.error(), "the variable Chapter \"Draft\" in paragraph 5 came back as text");
}

// A story's empty last paragraph, and a cell's, come back with their style and format; a story ending
// with a table gains no paragraph after it.
TEST(IdmlRoundTrip, EmptyLastParagraphsComeBackWithTheirFormat) {
    Document document = made_document();
    Story& story = document.stories.make_mut(0).make_mut();
    BlockList blocks = story.blocks;
    Para empty_last = std::get<Para>(blocks[5]);
    for (int i = 0; i < 15; ++i) blocks.insert(blocks.begin() + 4, text_para("more"));
    Table table;
    table.columns = {40};
    table.rows = {12};
    Cell cell;
    cell.paragraphs = {text_para("cell"), empty_last};
    table.cells = {cell};
    story.blocks = blocks;
    Story ending_with_table;
    ending_with_table.id = take_id(document);
    ending_with_table.blocks = {text_para("before"), table};
    place_story(document, std::move(ending_with_table), {0, 400, 300, 600});
    ASSERT_EQ(document.stories.at(0)->blocks.size(), 21u);
    expect_kept_twice(document, [&](const Document& back) {
        ASSERT_EQ(back.stories.size(), 2u);
        const BlockList& first = back.stories.at(0)->blocks;
        ASSERT_EQ(first.size(), 21u);
        EXPECT_EQ(std::get<Para>(first[20]).style, "h2");
        EXPECT_EQ(std::get<Para>(first[20]).props->space_before, 7.0f);
        const BlockList& second = back.stories.at(1)->blocks;
        ASSERT_EQ(second.size(), 2u);
        const auto& cell_paragraphs = std::get<Table>(second[1]).cells.at(0).paragraphs;
        ASSERT_EQ(cell_paragraphs.size(), 2u);
        EXPECT_EQ(cell_paragraphs[1].style, "h2");
    });
}

// Page numbering, the section marker, a page of its own size and ruler guides come back, over two
// generations; a page before the first section keeps numbering from 1.
TEST(IdmlRoundTrip, SectionsPageSizesAndGuidesComeBack) {
    Document document = made_document();
    document.pages.resize(6);
    document.pages.make_mut(2).size = PageSize{300.0, 420.5};
    const std::vector<Guide> guides = {{36.0, true}, {100.25, false}};
    document.pages.make_mut(2).guides = guides;
    ASSERT_FALSE(document.masters.empty());
    document.masters[0].right.guides = {{12.0, false}};
    const std::vector<Section> sections = {Section{1, 7, NumberStyle::RomanLower, "F-", "Front"},
                                           Section{4, 1, NumberStyle::LettersUpper, "", ""}};
    document.sections = sections;
    // A running head of the section's marker and the page number.
    Para head;
    head.runs = {layout::model::Run{"", std::nullopt, {}, RunSpecial{SectionMarker{}}, std::nullopt},
                 text_run(", page "),
                 layout::model::Run{
                     "", std::nullopt, {}, RunSpecial{PageNumber{PageNumberKind::Current}}, std::nullopt}};
    {
        Story& story = document.stories.make_mut(0).make_mut();
        BlockList blocks = story.blocks;
        blocks.insert(blocks.begin(), head);
        story.blocks = blocks;
    }
    expect_kept_twice(document, [&](const Document& back) {
        EXPECT_EQ(back.sections, sections);
        const auto& runs = paragraph_at(back, 0).runs;
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].special, RunSpecial{SectionMarker{}});
        EXPECT_EQ(runs[2].special, RunSpecial{PageNumber{PageNumberKind::Current}});
        ASSERT_EQ(back.pages.size(), 6u);
        EXPECT_EQ(back.pages[2].size, (PageSize{300.0, 420.5}));
        EXPECT_EQ(back.pages[3].size, std::nullopt);
        EXPECT_EQ(back.pages[2].guides, guides);
        ASSERT_FALSE(back.masters.empty());
        EXPECT_EQ(back.masters[0].right.guides, (std::vector<Guide>{{12.0, false}}));
    });
}

// A single-sided document never shows a template's left side, but what the user put there comes back;
// a left side that holds nothing is still left out.
TEST(IdmlRoundTrip, ASingleSidedTemplateKeepsWhatItsLeftSideHolds) {
    Document document = made_document();
    ASSERT_FALSE(document.setup.facing);
    ASSERT_FALSE(document.masters.empty());
    const auto spread_parts = [](const Document& of) {
        std::vector<std::string> spreads;
        for (const auto& [name, text] : testing::parts_of(*write_idml(of)))
            if (name.starts_with("MasterSpreads/")) spreads.push_back(text);
        return spreads;
    };
    const auto plain = spread_parts(document);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain[0].find("PageCount=\"1\""), std::string::npos);

    Story aside;
    aside.id = take_id(document);
    aside.blocks = {text_para("Only on the left")};
    const Item frame = testing::frame_of(document, aside, {20, 20, 200, 80});
    document.stories.emplace_back(std::move(aside));
    document.masters[0].left.items.make_mut().push_back(frame);
    document.masters[0].left.guides = {{30.0, true}};
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = checked_and_read(document);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->masters.size(), 1u);
        EXPECT_EQ(item_kinds(*back->masters[0].left.items), "text");
        EXPECT_EQ(item_kinds(*back->masters[0].right.items), "");
        ASSERT_FALSE(back->masters[0].left.items->empty());
        EXPECT_TRUE(near(
            back->masters[0].left.items->front().transform.apply(back->masters[0].left.items->front().bounds),
            {20, 20, 200, 80}));
        EXPECT_EQ(back->masters[0].left.guides, (std::vector<Guide>{{30.0, true}}));
        document = std::move(*back);
    }
}

// Another program's sections: numbering that continues, a prefix its page numbers leave out, a style
// this document lacks, and a first section that numbers as no section does.
TEST(IdmlRoundTrip, SectionsOfAnotherProgramNumberItsPages) {
    Document document = made_document();
    document.pages.resize(6);
    auto bytes = write_idml(document);
    ASSERT_TRUE(bytes);
    auto parts = testing::parts_of(*bytes);
    for (auto& [name, text] : parts) {
        if (name != "designmap.xml") continue;
        const std::string sections =
            "<Section Self=\"a\" Length=\"2\" ContinueNumbering=\"true\" IncludeSectionPrefix=\"false\" "
            "PageStart=\"pg0\" SectionPrefix=\"\"/>"
            "<Section Self=\"b\" Length=\"1\" ContinueNumbering=\"false\" PageNumberStart=\"5\" "
            "PageNumberStyle=\"UpperRoman\" IncludeSectionPrefix=\"false\" SectionPrefix=\"X\" "
            "PageStart=\"pg2\"/>"
            "<Section Self=\"c\" Length=\"2\" ContinueNumbering=\"true\" PageNumberStyle=\"KanjiNumeric\" "
            "IncludeSectionPrefix=\"true\" SectionPrefix=\"B-\" Marker=\"M\" PageStart=\"pg3\"/>"
            "<Section Self=\"d\" Length=\"1\" ContinueNumbering=\"false\" PageStart=\"missing\"/>";
        text.insert(text.find("</Document>"), sections);
    }
    auto back = read_idml(testing::zip_of(parts));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sections, (std::vector<Section>{Section{2, 5, NumberStyle::RomanUpper, "", ""},
                                                    Section{3, 6, NumberStyle::Arabic, "B-", "M"}}));
}

// Colours another program applied without a name are told apart by their values, in runs and in cell
// fills, and come back so.
TEST(IdmlRoundTrip, ColoursWithoutNamesAreToldApartByTheirValues) {
    Document document = made_document();
    document.swatches.swatches = {Swatch{.id = 40, .name = "", .color = Process{Rgb{1, 0, 0}}},
                                  Swatch{.id = 41, .name = "", .color = Process{Rgb{0, 0, 1}}}};
    document.swatches.next_id = 42;
    Story& story = document.stories.make_mut(0).make_mut();
    Para intro = std::get<Para>(story.blocks[0]);
    intro.runs[1].props->paint = 41;
    story.blocks.make_mut(0) = intro;
    Table table;
    table.columns = {40};
    table.rows = {12};
    Cell cell;
    cell.paragraphs = {text_para("cell")};
    cell.props.fill = Paint{Solid{SwatchRef{41}, 1.0f}};
    table.cells = {cell};
    Story shaded;
    shaded.id = take_id(document);
    shaded.blocks = {table};
    place_story(document, std::move(shaded), {0, 400, 300, 600});
    const auto check = check_idml_round_trip(document);
    EXPECT_TRUE(check.has_value()) << check.error();

    Document recoloured = document;
    Para blue = intro;
    blue.runs[1].props->paint = 42;
    recoloured.stories.make_mut(0).make_mut().blocks.make_mut(0) = blue;
    const auto run_compared = compare_idml_round_trip(document, recoloured);
    ASSERT_FALSE(run_compared.has_value());
    EXPECT_EQ(
        run_compared.error(),
        "the character format of \"the site\" in paragraph 1 (Arial 400 10pt in R=255 G=0 B=0) came back "
        "as Arial 400 10pt in R=0 G=0 B=255");

    Document unfilled = document;
    Table plain = table;
    plain.cells[0].props.fill.reset();
    unfilled.stories.make_mut(1).make_mut().blocks.make_mut(0) = plain;
    const auto cell_compared = compare_idml_round_trip(document, unfilled);
    ASSERT_FALSE(cell_compared.has_value());
    EXPECT_EQ(cell_compared.error(),
              "paragraph 1 of cell 0:0 filled with R=0 G=0 B=255 at 1 of table 1 came back as paragraph 1 of "
              "cell 0:0 of table 1");
}

// How a cell shows, with what a layout gives a setting no style or cell sets.
CellProps shown(const Document& document, const Table& table, const Cell& cell) {
    CellProps look = cell_look(document.styles, table, cell);
    if (!look.fill) look.fill = Paint{NoPaint{}};
    if (!look.inset) look.inset = 4.0;
    if (!look.vertical) look.vertical = VerticalAlign::Top;
    if (!look.stroke_width) look.stroke_width = 0.5;
    if (!look.stroke) look.stroke = Paint{Solid{SwatchRef{1}, 1.0f}};
    return look;
}

// Cells keep their fills, insets, vertical alignment and strokes, and a heading row without a fill gets
// none from the style reading gives the table, over two generations.
TEST(IdmlRoundTrip, CellFormatsComeBack) {
    Document document = default_styles(layout::model::Setup{});
    Table table;
    table.columns = {40, 40};
    table.rows = {12, 12};
    table.header_rows = 1;
    for (std::uint64_t r = 0; r < 2; ++r) {
        for (std::uint64_t c = 0; c < 2; ++c) {
            Cell cell;
            cell.row = r;
            cell.column = c;
            cell.paragraphs = {text_para("cell")};
            table.cells.push_back(cell);
        }
    }
    table.cells[1].props.fill = Paint{Solid{SwatchRef{1}, 0.4f}};
    table.cells[2].props.inset = 9.0;
    table.cells[2].props.vertical = VerticalAlign::Bottom;
    table.cells[3].props.stroke_width = 2.0;
    table.cells[3].props.stroke = Paint{Solid{SwatchRef{1}, 0.5f}};
    table.cells[3].props.vertical = VerticalAlign::Center;
    table.cells[0].props.fill =
        Paint{Gradient{GradientKind::Linear, 90.0f, {{0.0f, SwatchRef{1}}, {1.0f, SwatchRef{1}}}}};
    Story story;
    story.id = take_id(document);
    story.blocks = {table};
    place_story(document, std::move(story), {0, 0, 300, 400});
    const Document original = document;
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        const Table& read = std::get<Table>(back->stories.at(0)->blocks.at(0));
        ASSERT_EQ(read.cells.size(), table.cells.size());
        for (std::size_t c = 0; c < table.cells.size(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(shown(*back, read, read.cells[c]), shown(original, table, table.cells[c]));
        }
        document = std::move(*back);
    }
}

// A table style, its border, body and heading looks and every second row's fill, comes back with the tables
// that take it, over two generations, and so do a table of the basic style and one of none; the check names
// each of them when lost.
TEST(IdmlRoundTrip, TableStylesComeBackWithTheirTables) {
    Document document = default_styles(layout::model::Setup{});
    TableStyle zebra;
    zebra.id = "zebra";
    zebra.name = "Zebra";
    zebra.body.inset = 6.0;
    zebra.body.stroke_width = 1.0;
    zebra.body.stroke = Paint{Solid{SwatchRef{3}, 1.0f}};
    zebra.header.fill = Paint{Solid{SwatchRef{3}, 0.5f}};
    zebra.header.vertical = VerticalAlign::Center;
    zebra.alternate = Paint{Solid{SwatchRef{2}, 0.2f}};
    zebra.border = 2.5;
    document.styles.tables.push_back(zebra);
    document.styles.tables.make_mut(0).border = 0.0;
    const auto table_of = [](std::optional<std::string> style, std::uint64_t rows) {
        Table table = new_table(rows, 2, 1, 80.0);
        table.footer_rows = 1;
        table.style = std::move(style);
        return table;
    };
    Table striped = table_of("zebra", 6);
    striped.cells[3].props.fill = Paint{Solid{SwatchRef{1}, 0.4f}};
    striped.cells[4].props.vertical = VerticalAlign::Bottom;
    Story story;
    story.id = take_id(document);
    story.blocks = {striped, text_para("between"), table_of("basic-table", 3), text_para("and"),
                    table_of(std::nullopt, 2)};
    place_story(document, std::move(story), {0, 0, 300, 600});
    const Document original = document;
    expect_kept_twice(document, [&](const Document& back) {
        const auto& blocks = back.stories.at(0)->blocks;
        const Table& read = std::get<Table>(blocks.at(0));
        const TableStyle* style = table_style_of(back.styles.tables, read);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->name, "Zebra");
        EXPECT_EQ(style->border, 2.5);
        EXPECT_EQ(style->alternate, zebra.alternate);
        for (std::size_t c = 0; c < striped.cells.size(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(shown(back, read, read.cells[c]), shown(original, striped, striped.cells[c]));
        }
        EXPECT_EQ(std::get<Table>(blocks.at(2)).style, "basic-table");
        EXPECT_FALSE(std::get<Table>(blocks.at(4)).style);
    });

    const struct {
        std::function<void(Document&)> lose;
        std::string_view said;
    } lost[] = {
        {[](Document& back) { back.styles.tables.make_mut(1).border = 1.0; },
         "the table style Zebra with a border of 2.5"},
        {[](Document& back) { back.styles.tables.make_mut(0).border = 1.0; },
         "the table style Basic table with a border of 0"},
        {[](Document& back) { back.styles.tables.make_mut(1).name = "Stripes"; },
         "the tables (table 2x2, 1 header rows, 1 footer rows, table 3x2 in Basic table, 1 header rows, 1 "
         "footer rows, table 6x2 in Zebra"},
        // A lost fill of the style shows on the cells first.
        {[](Document& back) { back.styles.tables.make_mut(1).alternate.reset(); },
         "paragraph 1 of cell 0:2 filled with Cyan"},
        {[](Document& back) { back.styles.tables.make_mut(1).header.fill.reset(); },
         "paragraph 1 of cell 0:0 filled with Magenta"},
        {[](Document& back) {
             auto& blocks = back.stories.make_mut(0).make_mut().blocks;
             std::get<Table>(blocks.make_mut(4)).style = "basic-table";
         },
         "paragraph 1 of cell 0:0 of table 3 came back as paragraph 1 of cell 0:0 filled with Grey"},
    };
    for (const auto& c : lost) {
        const std::string said = testing::loss_said(original, c.lose);
        EXPECT_TRUE(!said.empty() && said.starts_with(c.said)) << c.said << ": " << said;
    }
}

// Tab stops of every alignment, with and without leaders, and an empty list that clears a style's, come
// back over two generations, on paragraphs and on a paragraph style.
TEST(IdmlRoundTrip, TabStopsComeBack) {
    Document document = made_document();
    const std::vector<TabStop> tabs = {{36.0f, {}, std::nullopt},
                                       {90.5f, {TabAlignKind::Center, U'.'}, std::nullopt},
                                       {120.0f, {TabAlignKind::Decimal, U','}, U'\u00b7'},
                                       {200.0f, {TabAlignKind::Right, U'.'}, U'.'}};
    {
        Story& story = document.stories.make_mut(0).make_mut();
        BlockList blocks = story.blocks;
        std::get<Para>(blocks.make_mut(0)).props->tabs = tabs;
        std::get<Para>(blocks.make_mut(1)).props->tabs = std::vector<TabStop>{};
        story.blocks = blocks;
    }
    document.styles.sheet.paragraph_styles.make_mut(0).props.paragraph.tabs = tabs;
    const std::string style = document.styles.sheet.paragraph_styles[0].name;
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        EXPECT_EQ(paragraph_at(*back, 0).props->tabs, tabs);
        EXPECT_EQ(paragraph_at(*back, 1).props->tabs, std::vector<TabStop>{});
        EXPECT_EQ(paragraph_at(*back, 2).props->tabs, std::nullopt);
        const auto& styles = back->styles.sheet.paragraph_styles;
        const auto named =
            std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.name == style; });
        ASSERT_NE(named, styles.end());
        EXPECT_EQ(named->props.paragraph.tabs, tabs);
        document = std::move(*back);
    }
}

// Every arrowhead comes back at either end of a line, over two generations.
TEST(IdmlRoundTrip, ArrowheadsComeBack) {
    Document document = default_styles(layout::model::Setup{});
    const std::vector<std::pair<Arrowhead, Arrowhead>> ends = {{Arrowhead::Triangle, Arrowhead::Circle},
                                                               {Arrowhead::Open, Arrowhead::Bar},
                                                               {Arrowhead::None, Arrowhead::Triangle}};
    std::vector<Item> items;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        Item line;
        line.id = take_id(document);
        line.bounds = {0, 10.0 * static_cast<double>(i), 100, 10.0 * static_cast<double>(i) + 1};
        line.kind = Shape{Line{}};
        line.appearance.stroke =
            Stroke{Solid{SwatchRef{1}, 1.0f}, 2.0, DashStyle::Solid, ends[i].first, ends[i].second};
        items.push_back(line);
    }
    document.pages.make_mut(0).items = ItemList(std::move(items));
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        const auto& read = *back->pages.at(0).items;
        ASSERT_EQ(read.size(), ends.size());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            ASSERT_TRUE(read[i].appearance.stroke);
            EXPECT_EQ(read[i].appearance.stroke->start, ends[i].first) << i;
            EXPECT_EQ(read[i].appearance.stroke->end, ends[i].second) << i;
        }
        document = std::move(*back);
    }
}

// Rounded corners, opacity, blend mode, drop shadow and feather come back, over two generations.
TEST(IdmlRoundTrip, CornersAndTransparencyComeBack) {
    Document document = default_styles(layout::model::Setup{});
    Item box;
    box.id = take_id(document);
    box.bounds = {10, 10, 110, 60};
    box.kind = Shape{layout::model::Rectangle{}};
    Appearance& look = box.appearance;
    look.fill = Paint{Solid{SwatchRef{1}, 1.0f}};
    look.corner_radius = 6.5;
    look.opacity = 0.75f;
    look.blend = BlendMode::Multiply;
    look.shadow = Shadow{true, 3.0, -2.5, 4.0, SwatchRef{1}, 0.6f};
    look.feather = 2.0;
    Item plain = box;
    plain.id = take_id(document);
    plain.appearance = Appearance{};
    document.pages.make_mut(0).items = ItemList(std::vector<Item>{box, plain});
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        const auto& items = *back->pages.at(0).items;
        ASSERT_EQ(items.size(), 2u);
        const Appearance& read = items[0].appearance;
        EXPECT_EQ(read.corner_radius, 6.5);
        EXPECT_EQ(read.opacity, 0.75f);
        EXPECT_EQ(read.blend, BlendMode::Multiply);
        ASSERT_TRUE(read.shadow);
        EXPECT_EQ(*read.shadow, (Shadow{true, 3.0, -2.5, 4.0, read.shadow->color, 0.6f}));
        // The shadow's colour is the swatch the fill uses, as it was.
        ASSERT_TRUE(read.fill);
        EXPECT_EQ((Paint{Solid{read.shadow->color, 1.0f}}), *read.fill);
        EXPECT_EQ(read.feather, 2.0);
        const Appearance& none = items[1].appearance;
        EXPECT_FALSE(none.corner_radius || none.opacity || none.blend || none.shadow || none.feather);
        document = std::move(*back);
    }
}

// Linear and radial gradient fills come back with their angle, stops and stop colours, over two
// generations.
TEST(IdmlRoundTrip, GradientFillsComeBack) {
    Document document = default_styles(layout::model::Setup{});
    const Gradient linear{
        GradientKind::Linear,
        30.0f,
        {{0.0f, SwatchRef{1}}, {0.25f, Color{Process{Cmyk{0.1f, 0.5f, 0.0f, 0.0f}}}}, {1.0f, SwatchRef{1}}}};
    const Gradient radial{
        GradientKind::Radial, 0.0f, {{0.0f, Color{Process{Rgb{1.0f, 0.0f, 0.0f}}}}, {1.0f, SwatchRef{1}}}};
    std::vector<Item> items;
    for (const Gradient& gradient : {linear, radial}) {
        Item box;
        box.id = take_id(document);
        box.bounds = {0, 0, 100, 50};
        box.kind = Shape{layout::model::Rectangle{}};
        box.appearance.fill = Paint{gradient};
        items.push_back(box);
    }
    document.pages.make_mut(0).items = ItemList(std::move(items));
    // A gradient with its stops' colours resolved, to compare across swatch books.
    const auto resolved = [](const Document& d, const Gradient& g) {
        std::vector<std::pair<float, Color>> stops;
        for (const GradientStop& stop : g.stops)
            stops.emplace_back(stop.at, resolve_swatch_color(d.swatches, stop.color));
        return std::make_tuple(g.kind, g.angle, stops);
    };
    const Document original = document;
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        const auto& read = *back->pages.at(0).items;
        ASSERT_EQ(read.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const Gradient& before = std::get<Gradient>(*original.pages[0].items->at(i).appearance.fill);
            const auto* after = std::get_if<Gradient>(&*read[i].appearance.fill);
            ASSERT_NE(after, nullptr) << i;
            EXPECT_EQ(resolved(*back, *after), resolved(original, before)) << i;
        }
        document = std::move(*back);
    }
}

// Rules above and below, a border and shading, on a paragraph and on a paragraph style, come back over
// two generations, their colours as they were.
TEST(IdmlRoundTrip, ParagraphRulesBordersAndShadingComeBack) {
    Document document = made_document();
    ParaDecor decor;
    decor.rule_above = ParaRule{true, SwatchRef{1}, 2.0, 4.0};
    decor.rule_below = ParaRule{true, Color{Process{Cmyk{0.0f, 1.0f, 0.0f, 0.0f}}}, 0.5, 1.5};
    decor.border = ParaRule{true, SwatchRef{1}, 1.0, 3.0};
    decor.shading.emplace(ColorRef{Color{Process{Cmyk{0.1f, 0.0f, 0.0f, 0.0f}}}});
    ParaDecor cleared;
    cleared.shading = set_to_none<ColorRef>();
    {
        Story& story = document.stories.make_mut(0).make_mut();
        BlockList blocks = story.blocks;
        std::get<Para>(blocks.make_mut(0)).decor = decor;
        std::get<Para>(blocks.make_mut(1)).decor = cleared;
        story.blocks = blocks;
    }
    const std::string style = document.styles.sheet.paragraph_styles[0].id;
    ParaExtras extras;
    extras.id = style;
    extras.decor.rule_below = ParaRule{true, SwatchRef{1}, 1.0, 2.0};
    document.styles.paragraph_extras.erase_if([&](const ParaExtras& e) { return e.id == style; });
    document.styles.paragraph_extras.push_back(extras);
    // The decoration with its colours resolved, to compare across swatch books.
    const auto shown = [](const Document& d, const ParaDecor& x) {
        const auto rule = [&](const std::optional<ParaRule>& r) {
            return r ? std::optional(std::make_tuple(r->on, resolve_swatch_color(d.swatches, r->color),
                                                     r->weight, r->offset))
                     : std::nullopt;
        };
        std::optional<std::optional<Color>> shading;
        if (x.shading)
            shading =
                *x.shading ? std::optional(resolve_swatch_color(d.swatches, **x.shading)) : std::nullopt;
        return std::make_tuple(rule(x.rule_above), rule(x.rule_below), rule(x.border), shading);
    };
    const Document original = document;
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        EXPECT_EQ(shown(*back, paragraph_at(*back, 0).decor), shown(original, decor));
        EXPECT_EQ(shown(*back, paragraph_at(*back, 1).decor), shown(original, cleared));
        EXPECT_EQ(shown(*back, paragraph_at(*back, 2).decor), shown(original, ParaDecor{}));
        const auto& read = back->styles.paragraph_extras;
        const auto found = std::find_if(read.begin(), read.end(), [&](const ParaExtras& e) {
            return e.id == style || e.id.ends_with("/" + style);
        });
        ASSERT_NE(found, read.end());
        EXPECT_EQ(shown(*back, found->decor), shown(original, extras.decor));
        document = std::move(*back);
    }
}

// Shapes anchored in the text come back where they stand, at their size and with their look, over two
// generations; an anchored text frame, which the model does not have, is not written.
TEST(IdmlRoundTrip, AnchoredObjectsComeBackInTheText) {
    Document document = made_document();
    Item dot;
    dot.id = take_id(document);
    dot.bounds = {5, 5, 17, 13};
    dot.kind = Shape{Ellipse{}};
    dot.appearance.fill = Paint{Solid{SwatchRef{1}, 1.0f}};
    {
        Story& story = document.stories.make_mut(0).make_mut();
        BlockList blocks = story.blocks;
        Para& first = std::get<Para>(blocks.make_mut(0));
        first.runs.insert(
            first.runs.begin() + 1,
            layout::model::Run{"", std::nullopt, {}, RunSpecial{AnchoredObject{dot}}, std::nullopt});
        story.blocks = blocks;
    }
    expect_kept_twice(document, [&](const Document& back) {
        const auto& runs = paragraph_at(back, 0).runs;
        ASSERT_GE(runs.size(), 3u);
        EXPECT_EQ(runs[0].text, "See ");
        const auto* object = runs[1].special ? std::get_if<AnchoredObject>(&*runs[1].special) : nullptr;
        ASSERT_NE(object, nullptr);
        const Item& item = *object->item;
        EXPECT_TRUE(std::holds_alternative<Shape>(item.kind) &&
                    std::holds_alternative<Ellipse>(std::get<Shape>(item.kind)));
        const Rect box = item.transform.apply(item.bounds);
        EXPECT_NEAR(box.width(), 12.0, 1e-6);
        EXPECT_NEAR(box.height(), 8.0, 1e-6);
        EXPECT_TRUE(item.appearance.fill.has_value());
        EXPECT_EQ(runs[2].text, "the site");
    });
}

// Links on page items, a group's member and a template's item come back, to a web address or a page,
// over two generations.
TEST(IdmlRoundTrip, LinksOnItemsComeBack) {
    Document document = made_document();
    document.pages.resize(2);
    auto shape = [&](double x) {
        Item item;
        item.id = take_id(document);
        item.bounds = {x, 300, x + 20, 320};
        item.kind = Shape{layout::model::Rectangle{}};
        return item;
    };
    Item button = shape(0);
    button.link = Link{UrlLink{"https://example.org/buy?x=1&y=2"}};
    Item member = shape(40);
    member.link = Link{PageLink{1}};
    Item group = shape(40);
    group.kind = Group{{member, shape(70)}};
    document.pages.make_mut(0).items.make_mut().push_back(button);
    document.pages.make_mut(0).items.make_mut().push_back(group);
    ASSERT_FALSE(document.masters.empty());
    Item logo = shape(0);
    logo.link = Link{UrlLink{"https://example.org"}};
    document.masters[0].right.items.make_mut().push_back(logo);
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        std::vector<std::optional<Link>> links;
        const auto collect = [&](const auto& self, const std::vector<Item>& items) -> void {
            for (const Item& item : items) {
                if (!as_text_frame(item)) links.push_back(item.link);
                if (const auto* g = as_group(item)) self(self, g->items);
            }
        };
        collect(collect, *back->pages.at(0).items);
        collect(collect, *back->masters.at(0).right.items);
        EXPECT_EQ(links, (std::vector<std::optional<Link>>{button.link, std::nullopt, member.link,
                                                           std::nullopt, logo.link}));
        document = std::move(*back);
    }
}

}  // namespace
}  // namespace layout::idml
