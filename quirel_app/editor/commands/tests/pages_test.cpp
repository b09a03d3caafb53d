#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.hpp"
#include "doc/history.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Item;
using namespace quirel_app::editor::testing;

// Pages whose only item, id 100 + index, links to the page given for it; templates 20 and 21.
doc_format::DocumentState linked_pages(std::vector<std::uint64_t> links) {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    for (Id id : {20, 21}) {
        layout::model::Master m;
        m.id = id;
        d.masters.push_back(m);
    }
    d.pages.resize(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        Item item = shape(static_cast<Id>(100 + i));
        item.link = layout::model::PageLink{links[i]};
        item.overrides = 7;
        layout::model::Page& page = d.pages.make_mut(i);
        page.items = layout::model::ItemList(std::vector{item});
        page.master = 20;
        page.hidden_master_items.insert(7);
    }
    d.next_id = 1000;
    return doc_format::document_from_layout(std::move(d));
}

struct PagesFixture : EditorFixture {
    std::vector<std::string> lines;
    void SetUp() override {
        base::set_max_log_level(base::LogLevel::Info);
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            lines.push_back(base::format_log_line(level, target, message));
        });
    }
    void TearDown() override {
        base::set_log_sink({});
        base::set_max_log_level(base::LogLevel::Warn);
    }
    const layout::model::Document& doc() { return tab().history().current_state().layout; }
    std::size_t steps() { return tab().history().steps.size(); }
    // Page order as the ids of the pages' items, with the page each links to.
    std::vector<std::pair<Id, std::uint64_t>> order() {
        std::vector<std::pair<Id, std::uint64_t>> out;
        for (const auto& page : doc().pages) {
            const Item& item = page.items.get().front();
            out.emplace_back(item.id, std::get<layout::model::PageLink>(*item.link).index);
        }
        return out;
    }
    std::string toast() {
        const auto& state = h.app.global<ui::ToastState>();
        return state.current ? state.current->message : std::string();
    }
};

TEST_F(PagesFixture, AddPagesCountsTemplatesAndTheLimit) {
    const struct {
        std::size_t pages;
        std::size_t after;
        std::uint64_t count;
        PageTemplateChoice choice;
        std::size_t added;
    } cases[] = {
        {3, 2, 1, PageTemplateChoice::SameAsBefore, 1}, {3, 0, 0, PageTemplateChoice::None, 1},
        {3, 1, 5000, PageTemplateChoice::Given, 1000},  {9999, 0, 1, PageTemplateChoice::None, 1},
        {9999, 0, 2, PageTemplateChoice::None, 0},
    };
    for (const auto& c : cases) {
        open(linked_pages(std::vector<std::uint64_t>(c.pages, 0)));
        lines.clear();
        log->shown_pages.clear();
        const std::size_t steps_before = steps();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            add_pages(e, w, cx, c.after, c.count, c.choice, 21);
        });
        ASSERT_EQ(doc().pages.size(), c.pages + c.added) << c.pages << " " << c.count;
        EXPECT_EQ(steps(), steps_before + (c.added ? 1 : 0));
        if (c.added == 0) {
            EXPECT_EQ(lines,
                      std::vector<std::string>{
                          "[INFO quirel_app::editor::commands] pages not added: the page limit is reached"});
            EXPECT_TRUE(log->shown_pages.empty());
            continue;
        }
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_pages_add));
        EXPECT_EQ(log->shown_pages, std::vector<std::size_t>{c.after + 1});
        const std::optional<Id> master = doc().pages[c.after + 1].master;
        const std::optional<Id> expected = c.choice == PageTemplateChoice::None    ? std::nullopt
                                           : c.choice == PageTemplateChoice::Given ? std::optional<Id>(21)
                                                                                   : std::optional<Id>(20);
        EXPECT_EQ(master, expected);
    }
}

TEST_F(PagesFixture, TemplateWalkSkipsAnIndexPastTheEndAndGoesOn) {
    open(linked_pages({0, 0, 0, 0, 0}));
    const std::vector<std::size_t> pages = {0, 7, 2};
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        apply_template_to_pages(e, w, cx, pages, false, 0);
    });
    EXPECT_EQ(doc().pages[0].master, std::nullopt);
    EXPECT_TRUE(doc().pages[0].hidden_master_items.empty());
    EXPECT_EQ(doc().pages[0].items.get().front().overrides, std::nullopt);
    EXPECT_EQ(doc().pages[2].master, std::nullopt);  // after the index 7, which is no page
    for (std::size_t p : {1, 3, 4}) EXPECT_EQ(doc().pages[p].master, std::optional<Id>(20)) << p;

    // A template the document lacks changes nothing.
    const std::size_t before = steps();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        apply_template_to_pages(e, w, cx, pages, true, 99);
    });
    EXPECT_EQ(steps(), before);
}

TEST_F(PagesFixture, MovingAPageRenumbersItsLinks) {
    const struct {
        std::size_t from, to;
        std::vector<std::pair<Id, std::uint64_t>> after;
    } cases[] = {
        {0, 2, {{101, 0}, {102, 1}, {100, 2}, {103, 3}}},
        {3, 0, {{103, 0}, {100, 1}, {101, 2}, {102, 3}}},
    };
    for (const auto& c : cases) {
        open(linked_pages({0, 1, 2, 3}));
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { move_pages(e, w, cx, c.from, c.to); });
        EXPECT_EQ(order(), c.after) << c.from;
        EXPECT_EQ(tab().current_page, c.to);
    }

    open(linked_pages({0, 1, 2}));
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { move_pages(e, w, cx, 1, 9); });
    EXPECT_EQ(order(), (std::vector<std::pair<Id, std::uint64_t>>{{100, 0}, {102, 1}, {101, 2}}));
    EXPECT_EQ(tab().current_page, 9u);
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_pages_move));
}

TEST_F(PagesFixture, AutoflowOfAStoryThatFitsReportsNone) {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.pages.resize(1);
    d.next_id = 100;
    const auto frame =
        layout::model::new_story_frame(d, layout::model::PageTarget{0}, {50, 50, 400, 400},
                                       {layout::model::new_paragraph(std::nullopt, "Short")}, 0);
    ASSERT_TRUE(frame);
    open(doc_format::document_from_layout(std::move(d)));
    run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {*frame}, cx); });
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { autoflow_story(e, w, cx); });
    EXPECT_EQ(doc().pages.size(), 1u);
    EXPECT_EQ(toast(), "Added 0 pages so all the text fits.");
}

}  // namespace
}  // namespace quirel_app::editor::commands
