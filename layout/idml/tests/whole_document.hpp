#pragma once

#include <string>
#include <utility>
#include <vector>

#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/color.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/document.hpp"

namespace layout::idml::testing {

// Every kind of character a story can hold: spaces of each width, the non-breaking ones, a soft hyphen,
// a tab, a forced line break, emoji (one joined), combining marks, right-to-left words and letters
// outside the first plane.
inline constexpr std::string_view kEveryCharacter =
    "en\u2002em\u2003thin\u2009hair\u200Afigure\u2007punct\u2008math\u205Fwide\u3000"
    "nb\u00A0narrow\u202Fsoft\u00ADhy\tphen\u2028broken "
    "\U0001F600 \U0001F469\u200D\U0001F4BB e\u0301a\u0308 \u05E9\u05DC\u05D5\u05DD "
    "\u0645\u0631\u062D\u0628\u0627 \U0001D538\U00020BB7";

template <typename Set>
model::Run formatted_run(std::string text, Set set) {
    model::Run run = text_run(std::move(text));
    set(*run.props);
    return run;
}

inline model::Para styled_para(std::string style, std::vector<model::Run> runs) {
    model::Para para;
    para.style = std::move(style);
    para.runs = std::move(runs);
    return para;
}

inline model::Para list_item(std::string text, model::ListKind kind, std::uint8_t level) {
    model::Para para = styled_para("body", {text_run(std::move(text))});
    para.list = std::optional<model::List>(model::List{std::move(kind), level, 18.0});
    return para;
}

inline model::Run special_run(model::RunSpecial special) {
    model::Run run;
    run.special = std::move(special);
    return run;
}

// A run of each character format the model has, one setting each, the last painted with `paint`.
inline std::vector<model::Run> every_character_format(std::uint32_t paint) {
    using namespace model;
    return {
        formatted_run("serif",
                      [](CharProps& p) {
                          p.font = FontRequest{"Liberation Serif", 400, false, 100};
                      }),
        formatted_run("bold",
                      [](CharProps& p) {
                          p.font = FontRequest{"Liberation Sans", 700, false, 100};
                      }),
        formatted_run("italic",
                      [](CharProps& p) {
                          p.font = FontRequest{"Liberation Sans", 400, true, 100};
                      }),
        formatted_run("large", [](CharProps& p) { p.size = 18.0f; }),
        formatted_run("tracked", [](CharProps& p) { p.tracking = 50.0f; }),
        formatted_run("unkerned", [](CharProps& p) { p.kerning = Kerning::None; }),
        formatted_run("raised", [](CharProps& p) { p.baseline_shift = 3.0f; }),
        formatted_run("sup", [](CharProps& p) { p.position = Position::Superscript; }),
        formatted_run("sub", [](CharProps& p) { p.position = Position::Subscript; }),
        formatted_run("caps", [](CharProps& p) { p.caps = Caps::AllCaps; }),
        formatted_run("small", [](CharProps& p) { p.caps = Caps::SmallCaps; }),
        formatted_run("ffi", [](CharProps& p) { p.ligatures = false; }),
        formatted_run("feature",
                      [](CharProps& p) {
                          p.features = std::vector<Feature>{{make_tag("onum"), 1},
                                                            {make_tag("pnum"), 1},
                                                            {make_tag("dlig"), 1},
                                                            {make_tag("ss02"), 1},
                                                            {make_tag("calt"), 0}};
                      }),
        formatted_run("wide", [](CharProps& p) { p.h_scale = 1.2f; }),
        formatted_run("tall", [](CharProps& p) { p.v_scale = 0.8f; }),
        formatted_run("deutsch", [](CharProps& p) { p.language.emplace("de"); }),
        formatted_run("under", [](CharProps& p) { p.underline = true; }),
        formatted_run("struck", [](CharProps& p) { p.strikethrough = true; }),
        formatted_run("kept together", [](CharProps& p) { p.no_break = true; }),
        formatted_run("red", [paint](CharProps& p) { p.paint = paint; }),
    };
}

// A paragraph of each paragraph format the model has, one setting each.
inline std::vector<model::Block> every_paragraph_format() {
    using namespace model;
    const auto with = [](std::string text, auto set) {
        Para para = styled_para("body", {text_run(std::move(text))});
        set(*para.props);
        return Block{std::move(para)};
    };
    std::vector<Block> blocks = {
        with("centred", [](ParaProps& p) { p.align = Align::center(); }),
        with("justified", [](ParaProps& p) { p.align = Align::justify(AlignKind::Right); }),
        with("indented",
             [](ParaProps& p) {
                 p.indent_left = 12.0f;
                 p.indent_right = 6.0f;
                 p.indent_first = -6.0f;
             }),
        with("spaced",
             [](ParaProps& p) {
                 p.space_before = 10.0f;
                 p.space_after = 4.0f;
             }),
        with("leaded", [](ParaProps& p) { p.leading = Leading::fixed(16.0f); }),
        with("a\ttab",
             [](ParaProps& p) {
                 p.tabs = std::vector<TabStop>{{72.0f, {TabAlignKind::Right, U'.'}, U'.'}};
                 p.default_tab = 24.0f;
             }),
        with("hyphenated", [](ParaProps& p) { p.hyphenation = Hyphenation{true, 6, 2, 3, 2, true, 0.0f}; }),
        with("Drop",
             [](ParaProps& p) {
                 p.drop_cap.emplace(DropCap{2, 1});
             }),
        with("kept",
             [](ParaProps& p) {
                 p.keep = Keep{2, true, 3, 3};
             }),
        with("loose",
             [](ParaProps& p) {
                 p.spacing = Spacing{0.7f, 1.0f, 1.5f, -0.05f, 0.1f};
             }),
        with("single line", [](ParaProps& p) { p.composer = Composer::SingleLine; }),
        with("\u05E2\u05D1\u05E8\u05D9\u05EA", [](ParaProps& p) { p.direction = Direction::RightToLeft; }),
        with("on the grid", [](ParaProps& p) { p.grid = true; }),
    };
    Para ruled = styled_para("body", {text_run("ruled")});
    ruled.decor->rule_above = ParaRule{true, ColorRef{}, 1.0, 2.0};
    ruled.decor->shading.emplace(ColorRef{});
    blocks.emplace_back(std::move(ruled));
    Para next_page = styled_para("body", {text_run("on a new page")});
    next_page.start = ParaStart::NextPage;
    blocks.emplace_back(std::move(next_page));
    return blocks;
}

// Bullets, numbers and nested levels, a list that starts at 5 and one that starts again.
inline std::vector<model::Block> every_list() {
    using namespace model;
    const Numbered decimal{NumberStyle::Arabic, 1, "."};
    const Numbered continued{NumberStyle::Arabic, std::nullopt, "."};
    return {
        list_item("first", decimal, 0),
        list_item("second", continued, 0),
        list_item("inner bullet", Bullet{U'\u2022'}, 1),
        list_item("inner dash", Bullet{U'\u2013'}, 1),
        list_item("innermost", Numbered{NumberStyle::RomanLower, 1, ")"}, 2),
        list_item("third", continued, 0),
        styled_para("body", {text_run("between the lists")}),
        list_item("fifth", Numbered{NumberStyle::LettersUpper, 5, "."}, 0),
        list_item("sixth", continued, 0),
        list_item("again one", decimal, 0),
    };
}

// A header row over a cell two columns wide, a cell two rows deep and a footer row.
inline model::Table spanned_table() {
    model::Table table;
    table.columns = {60, 60, 60};
    table.rows = {14, 14, 14, 14};
    table.header_rows = 1;
    table.footer_rows = 1;
    table.cells = {text_cell(0, 0, "Name"),      text_cell(0, 1, "Prices", 1, 2),
                   text_cell(1, 0, "Tea", 2, 1), text_cell(1, 1, "1"),
                   text_cell(1, 2, "2"),         text_cell(2, 1, "3"),
                   text_cell(2, 2, "4"),         text_cell(3, 0, "Total", 1, 2),
                   text_cell(3, 2, "10")};
    return table;
}

inline model::Run linked_run(std::string text, model::Link link) {
    model::Run run = text_run(std::move(text));
    run.link = std::move(link);
    return run;
}

// Links where users put them, in a heading, in list items of each kind and level and in a cell; a cell
// of two paragraphs and a list; and a table long enough to run on into the next frame, where its header
// row repeats.
inline std::vector<model::Block> links_in_lists_and_cells() {
    using namespace model;
    std::vector<Block> blocks;
    blocks.emplace_back(
        styled_para("h2", {text_run("Linked "), linked_run("heading", UrlLink{"https://example.org/h"})}));
    Para web = list_item("see ", Numbered{NumberStyle::Arabic, 1, "."}, 0);
    web.runs.push_back(linked_run("the list's site", UrlLink{"https://example.org/list"}));
    blocks.emplace_back(std::move(web));
    Para mail = list_item("mail ", Numbered{NumberStyle::LettersLower, 1, ")"}, 1);
    mail.runs.push_back(linked_run("the editor", UrlLink{"mailto:list@example.org"}));
    blocks.emplace_back(std::move(mail));
    Para page = list_item("turn to ", Numbered{NumberStyle::RomanUpper, 1, "."}, 2);
    page.runs.push_back(linked_run("page one", PageLink{0}));
    blocks.emplace_back(std::move(page));
    blocks.emplace_back(list_item("and back", Bullet{U'\u2022'}, 0));
    blocks.emplace_back(styled_para("body", {text_run("office fluffy affluent fjord")}));

    Table table;
    table.columns = {120, 120};
    table.header_rows = 1;
    table.rows.assign(60, 14);
    table.cells = {text_cell(0, 0, "Item"), text_cell(0, 1, "Where")};
    Cell two = text_cell(1, 0, "first paragraph");
    two.paragraphs.push_back(text_para("second paragraph"));
    two.paragraphs.push_back(list_item("a listed line", Numbered{NumberStyle::Arabic, 1, "."}, 0));
    two.paragraphs.push_back(list_item("a bullet below", Bullet{U'\u2022'}, 1));
    table.cells.push_back(std::move(two));
    Cell linked = text_cell(1, 1, "at ");
    linked.paragraphs[0].runs.push_back(linked_run("the cell's site", UrlLink{"https://example.org/cell"}));
    table.cells.push_back(std::move(linked));
    for (std::uint64_t r = 2; r < table.rows.size(); ++r) {
        table.cells.push_back(text_cell(r, 0, "row " + std::to_string(r)));
        table.cells.push_back(text_cell(r, 1, "shelf " + std::to_string(r)));
    }
    blocks.emplace_back(std::move(table));
    return blocks;
}

// What a user can make of a story, over three pages: headings, every list, links to an address, a page and
// an anchor, a cross-reference, a footnote, a table with spans and header rows, every character and
// paragraph format and every kind of character, and links in lists, a heading and cells.
inline model::Document whole_document() {
    using namespace model;
    Document document = default_styles(Setup{});
    Swatch red;
    red.id = next_swatch_id(document.swatches);
    red.name = "Red";
    red.color = Process{Rgb{1.0f, 0.0f, 0.0f}};
    document.swatches.swatches.push_back(red);

    Run site = text_run("the site");
    site.link = Link{UrlLink{"https://example.org/a?b=1&c=2"}};
    Run mail = text_run("write");
    mail.link = Link{UrlLink{"mailto:ed@example.org"}};
    Run page = text_run("page two");
    page.link = Link{PageLink{1}};

    std::vector<Block> blocks = {
        styled_para("h1", {text_run("Chapter One")}),
        styled_para("body", {special_run(Anchor{"start"}), text_run("Read "), site, text_run(", "), mail,
                             text_run(" or see "), page, text_run(" and "),
                             special_run(CrossRef{Anchor{"start"}, "\"{text}\" on page {page}", "?"}),
                             text_run(" with a note"), special_run(Footnote{"A note with \U0001F600."}),
                             text_run(".")}),
        styled_para("h2", {text_run("Lists")}),
    };
    for (Block& block : every_list()) blocks.push_back(std::move(block));
    blocks.push_back(styled_para("body", every_character_format(static_cast<std::uint32_t>(red.id + 1))));
    blocks.push_back(spanned_table());
    blocks.push_back(styled_para("body", {text_run(std::string(kEveryCharacter))}));
    for (Block& block : every_paragraph_format()) blocks.push_back(std::move(block));
    for (Block& block : links_in_lists_and_cells()) blocks.push_back(std::move(block));

    Story story;
    story.id = take_id(document);
    story.blocks = BlockList(std::move(blocks));
    place_story(document, std::move(story), {36, 36, 559, 806});
    Item& first = document.pages.make_mut(0).items.make_mut().back();
    first.layer = document.layers.front().id;
    // The story runs on into a frame of the second page, where a page link leads, and the long table on
    // into a third.
    thread_onto_new_page(document);
    thread_onto_new_page(document);
    return document;
}

}  // namespace layout::idml::testing
