#include <gtest/gtest.h>

#include "quirel_app/editor/handlers/text_sheets.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

TEST(LinkEntry, WebMailAndPagesAreTakenAndEverythingElseRefused) {
    struct Case {
        std::string typed;
        std::optional<model::Link> link;
    };
    const Case cases[] = {
        {"example.com", model::UrlLink{"https://example.com"}},
        {"ann@example.org", model::UrlLink{"mailto:ann@example.org"}},
        {"HTTPS://Example.COM/x", model::UrlLink{"HTTPS://Example.COM/x"}},
        {"  example.com  ", model::UrlLink{"https://example.com"}},
        {"2", model::PageLink{1}},
        {"+2", model::PageLink{1}},
        {"3", std::nullopt},
        {"0", std::nullopt},
        {"mailto:", std::nullopt},
        {"ftp://a.b", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"file:notes.txt", std::nullopt},
        {"a b.com", std::nullopt},
        {"a@bcom", std::nullopt},
        {"nodot", std::nullopt},
        {std::string(1997, 'a') + ".com", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheets::link_from_entry(c.typed, 2), c.link) << c.typed.substr(0, 40);
}

struct LinkSheetView : TextSheetWindow {
    void open_linked(std::size_t pages, std::optional<model::Link> link) {
        model::Para para = paragraph("see here");
        para.runs[0].link = link;
        doc_format::DocumentState state = story_state({para});
        state.layout.pages.resize(pages);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
        tab().caret = TextCaret{std::nullopt, kStory, {0, 0}, {0, 3}};
        act<quirel::InsertLink>(on_insert_link);
    }
    std::optional<model::Link> first_link() {
        const auto& link = para(0).runs[0].link;
        return link ? std::optional<model::Link>(*link) : std::nullopt;
    }
};

TEST_F(LinkSheetView, ARefusalKeepsTheSheetOpenAndAnAddressIsCompleted) {
    open_linked(2, std::nullopt);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_TRUE(node("link-placeholder"));
    type_text("link-address", "javascript:alert(1)");
    EXPECT_FALSE(node("link-placeholder"));
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_TRUE(shows("That is not a web address, an e-mail address or a page of this document."));
    type_text("link-address", "example.com");
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(first_link(), (model::Link{model::UrlLink{"https://example.com"}}));
    EXPECT_EQ(last_label(), "Link");

    act<quirel::InsertLink>(on_insert_link);
    click("link-remove");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(first_link(), std::nullopt);
    EXPECT_EQ(last_label(), "Link");
}

// The address is typed in the row's whole width beside its label, under the hint it replaces.
TEST_F(LinkSheetView, TheAddressFieldTakesTheRowBesideItsLabel) {
    open_linked(2, std::nullopt);
    const auto* field = node("link-address");
    const auto* hint = node("link-placeholder");
    ASSERT_TRUE(field && hint);
    EXPECT_GE(field->bounds.size.width, hint->bounds.size.width - 1.0f);
    EXPECT_GT(field->bounds.size.width, 200.0f);
}

TEST_F(LinkSheetView, APageLinkOpensShowingItsPageNumber) {
    open_linked(6, model::PageLink{4});
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(gui_kit::testing::texts_under(h.window(), "link-address"), "5");
    EXPECT_FALSE(node("link-placeholder"));
}

}  // namespace
}  // namespace quirel_app::editor::testing
