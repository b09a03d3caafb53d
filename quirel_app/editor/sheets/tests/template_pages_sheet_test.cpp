#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "quirel_app/editor/sheets/template_pages_sheet.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

using commands::PageTemplateChoice;
using namespace quirel_app::editor::testing;

TEST(SheetPageNumber, RoundsHalvesAwayAndClamps) {
    const std::pair<double, std::uint64_t> cases[] = {
        {2.5, 3}, {2.49, 2}, {-4, 0}, {std::nan(""), 0}, {1e30, std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(sheet_page_number(value), expected) << value;
}

// Ten pages on template 20; template 21 to give them.
doc_format::DocumentState ten_pages() {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    for (Id id : {20, 21}) {
        layout::model::Master m;
        m.id = id;
        d.masters.push_back(m);
    }
    d.pages.resize(10);
    for (std::size_t i = 0; i < 10; ++i) d.pages.make_mut(i).master = 20;
    return doc_format::document_from_layout(std::move(d));
}

struct TemplatePagesFixture : EditorFixture {
    void SetUp() override { open(ten_pages()); }
    void apply(bool insert, PageTemplateChoice choice, double first, double second) {
        const TemplatePagesInput input{insert, choice, 21, 10, first, second};
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            apply_template_pages_sheet(e, input, w, cx);
        });
    }
    // The pages that have template 21, by index.
    std::vector<std::size_t> given() {
        std::vector<std::size_t> out;
        const auto& pages = tab().history().current_state().layout.pages;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].master == std::optional<layout::model::Id>(21)) out.push_back(i);
        return out;
    }
};

TEST_F(TemplatePagesFixture, RangesAreCutToThePagesInEitherOrder) {
    const struct {
        double from, to;
        std::vector<std::size_t> pages;
    } cases[] = {{12, 15, {9}}, {5, 2, {1, 2, 3, 4, 9}}, {0, 3, {1, 2, 3, 4, 9}}, {-2, 0, {1, 2, 3, 4, 9}}};
    for (const auto& c : cases) {
        apply(false, PageTemplateChoice::Given, c.from, c.to);
        EXPECT_EQ(given(), c.pages) << c.from << " " << c.to;
    }
    apply(false, PageTemplateChoice::SameAsBefore, 1, 1);
    EXPECT_EQ(tab().history().current_state().layout.pages[0].master, std::nullopt);
}

TEST_F(TemplatePagesFixture, InsertCountsAndPlaces) {
    const struct {
        double count, after;
        std::size_t pages, first_new;
    } cases[] = {{0, 3, 11, 3}, {2.5, 99, 14, 10}, {5000, 1, 1014, 1}, {1, 0, 1015, 0}};
    for (const auto& c : cases) {
        log->shown_pages.clear();
        apply(true, PageTemplateChoice::Given, c.count, c.after);
        EXPECT_EQ(tab().history().current_state().layout.pages.size(), c.pages) << c.count;
        EXPECT_EQ(log->shown_pages, std::vector<std::size_t>{c.first_new}) << c.count;
    }
}

TEST_F(TemplatePagesFixture, AfterPageZeroGoesBeforeTheFirstPageWithoutATemplate) {
    apply(true, PageTemplateChoice::SameAsBefore, 2, 0);
    const auto& pages = tab().history().current_state().layout.pages;
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_EQ(pages[0].master, std::nullopt);
    EXPECT_EQ(pages[1].master, std::nullopt);
    EXPECT_EQ(pages[2].master, std::optional<layout::model::Id>(20));
}

}  // namespace
}  // namespace quirel_app::editor::sheets
