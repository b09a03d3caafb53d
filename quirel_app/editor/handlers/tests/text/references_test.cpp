#include <string>

#include "quirel_app/editor/handlers/tests/text/text_commands_fixture.hpp"
#include "quirel_app/editor/handlers/text_sheets.hpp"

namespace quirel_app::editor::testing {
namespace {

using sheets::link_from_entry;

model::Para with_anchor(std::string_view text, std::string name) {
    model::Para para = model::new_paragraph(std::nullopt, text);
    model::Run anchor;
    anchor.special = model::RunSpecial{model::Anchor{std::move(name)}};
    para.runs.push_back(anchor);
    return para;
}

TEST(LinkEntry, PagesAddressesAndRefusals) {
    struct Case {
        std::string text;
        std::optional<model::Link> link;
    };
    const Case cases[] = {
        {"3", model::PageLink{2}},
        {"+3", model::PageLink{2}},
        {"0", std::nullopt},
        {"4", std::nullopt},
        {"-3", std::nullopt},
        {"http://localhost", std::nullopt},
        {"ftp://a.org", std::nullopt},
        {"file:a.org", std::nullopt},
        {"mailto:", std::nullopt},
        {"mailto:ann", std::nullopt},
        {"@a.org", std::nullopt},
        {"ann@org", std::nullopt},
        {"a .org", std::nullopt},
        {"  example.org  ", model::UrlLink{"https://example.org"}},
        {"HTTP://Example.org", model::UrlLink{"HTTP://Example.org"}},
        {"ann@a.org", model::UrlLink{"mailto:ann@a.org"}},
        {"MAILTO:ann@a.org", model::UrlLink{"MAILTO:ann@a.org"}},
        {"99999999999999999999.org", model::UrlLink{"https://99999999999999999999.org"}},
        {std::string(1997, 'a') + ".org", std::nullopt},
        {std::string(1996, 'a') + ".org", model::UrlLink{"https://" + std::string(1996, 'a') + ".org"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(link_from_entry(c.text, 3), c.link);
    }
}

struct Links : TextCommands {
    void SetUp() override {
        TextCommands::SetUp();
        model::Item framed = text_frame(50, 40);
        framed.link = model::UrlLink{"mailto:ann@a.org"};
        open(text_document({{text_frame(51, 40), framed}, {}, {}},
                           {story_of(40, {model::new_paragraph(std::nullopt, "word")}, {51, 50})}));
    }
};

TEST_F(Links, TheSheetOpensWithTheLinkAndItsApplyRefusesOrDefersTheEdit) {
    put_caret(40, {0, 2});
    act<quirel::InsertLink>(on_insert_link);
    EXPECT_EQ(toast(), text().textcmd_link_needs_selection);
    EXPECT_FALSE(sheet.has_value());

    tab().caret.reset();
    select({51, 50});
    act<quirel::InsertLink>(on_insert_link);
    EXPECT_EQ(width, 460);
    const auto record = recorded<sheets::LinkSheet>();
    EXPECT_EQ(record.address_input.read(h.app).text(), "ann@a.org");
    EXPECT_EQ(record.page_count, 3u);

    // Apply as the sheet's button would, from inside the sheet's update.
    static std::string typed;
    static bool invalid = false;
    const auto apply = [&](std::string text) {
        typed = std::move(text);
        sheets::LinkSheet::draw = [](sheets::LinkSheet& s, gui::Window& w,
                                     gui::Context<sheets::LinkSheet>& cx) {
            s.address_input.update(cx.app(),
                                   [](gui_kit::InputState& input, auto&) { input.set_text(typed); });
            sheets::apply_link_sheet(s, w, cx);
            invalid = s.invalid;
            return gui::div().into_element();
        };
        (void)sheet->render(h.window(), h.app);
        sheets::LinkSheet::draw = nullptr;
        h.app.run_until_idle();
    };
    const std::size_t before = steps();
    h.window().blur();
    apply("4");
    EXPECT_TRUE(invalid);
    EXPECT_TRUE(record.address_input.read(h.app).focus.is_focused(h.window()));
    EXPECT_EQ(steps(), before);
    apply("example.org");
    EXPECT_EQ(last_label(), "Link");
    EXPECT_EQ(find_document_item(doc(), 51)->link, (model::Link{model::UrlLink{"https://example.org"}}));
}

TEST_F(TextCommands, CrossReferenceTargetsAreAnchorsThenHeadingsEachOnce) {
    model::Document d = model::default_styles(model::Setup{});
    const std::string heading(250, 'h');
    model::Para titled = with_anchor(heading, "a");
    titled.style = "h1";
    model::Para twin = model::new_paragraph("h1", heading.substr(0, 200) + "tail");
    d.stories.push_back(base::Cow<model::Story>(story_of(1, {titled, with_anchor("", "b")}, {})));
    d.stories.push_back(base::Cow<model::Story>(story_of(2, {with_anchor("x", "a"), twin}, {})));
    const auto targets = refs::cross_ref_targets(d);
    using Kind = refs::ReferenceTarget::Kind;
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0], (refs::ReferenceTarget{Kind::Anchor, "a", "a: " + heading}));
    EXPECT_EQ(targets[1], (refs::ReferenceTarget{Kind::Anchor, "b", "b: "}));
    EXPECT_EQ(targets[2], (refs::ReferenceTarget{Kind::Heading, heading.substr(0, 200), heading}));

    open(text_document({{}}, {story_of(40, {model::new_paragraph(std::nullopt, "plain")}, {})}));
    put_caret(40, {0, 0});
    act<quirel::InsertCrossRef>(on_insert_cross_ref);
    EXPECT_EQ(toast(), text().textcmd_no_reference_targets);
    EXPECT_FALSE(sheet.has_value());
}

TEST_F(TextCommands, TheContentsSheetListsTheStylesWithTheirLevels) {
    open(text_document({{}}, {}));
    act<quirel::InsertToc>(on_insert_toc);
    const auto record = recorded<extras::TocSheet>();
    EXPECT_FALSE(record.update);
    EXPECT_EQ(record.heading_input.read(h.app).text(), "Contents");
    std::size_t listed = 0;
    for (const model::ParagraphStyle& style : doc().styles.sheet.paragraph_styles) {
        if (style.id.starts_with("toc")) continue;
        ASSERT_LT(listed, record.rows.size());
        EXPECT_EQ(record.rows[listed].style, style.id);
        EXPECT_EQ(record.rows[listed].level, style.id == "h1" ? 1 : style.id == "h2" ? 2 : 0) << style.id;
        ++listed;
    }
    EXPECT_EQ(record.rows.size(), listed);

    open(text_document(
        {{text_frame(50, 40)}},
        {story_of(40, {model::new_paragraph("toc-title", "Contents"), model::new_paragraph("toc1", "One")},
                  {50})}));
    act<quirel::InsertToc>(on_insert_toc);
    EXPECT_TRUE(recorded<extras::TocSheet>().update);
}

TEST_F(TextCommands, TheIndexEntrySheetProposesTheSelectedText) {
    open(text_document({{}}, {story_of(40, {model::new_paragraph(std::nullopt, " some word ")}, {})}));
    put_caret(40, {0, 0}, {0, 11});
    act<quirel::InsertIndexEntry>(on_insert_index_entry);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(recorded<index::IndexSheet>().term_input.read(h.app).text(), "some word");
}

}  // namespace
}  // namespace quirel_app::editor::testing
