#include <gtest/gtest.h>

#include "base/log.hpp"
#include "quirel_app/editor/handlers/page_handlers.hpp"
#include "quirel_app/editor/handlers/tests/documents/document_fixture.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/sheets/numbers_sheet.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

struct PageCommands : DocumentCommands {
    void go_to(double entered) {
        act<quirel::GoToPage>(on_go_to_page);
        with_sheet<sheets::NumbersSheet>([&](sheets::NumbersSheet& s) {
            ASSERT_EQ(s.fields.size(), 1u);
            const double values[] = {entered};
            s.on_apply(values, h.window(), h.app);
        });
        h.app.run_until_idle();
    }
};

TEST_F(PageCommands, GoToPageRoundsAndClampsWithoutAStep) {
    open(ten_pages());
    tab().current_page = 4;
    act<quirel::GoToPage>(on_go_to_page);
    with_sheet<sheets::NumbersSheet>([](sheets::NumbersSheet& s) {
        EXPECT_EQ(s.title, "Go to Page…");
        EXPECT_EQ(s.fields[0].label, "Page number");
        EXPECT_EQ(s.fields[0].value, 5);
        EXPECT_EQ(s.apply_label, "Go");
    });
    const struct {
        double entered;
        std::size_t shown;
    } cases[] = {{7, 6}, {0, 0}, {-3, 0}, {0.4, 0}, {0.5, 0}, {2.5, 2}, {25, 9}};
    for (const auto& c : cases) {
        log->shown_pages.clear();
        go_to(c.entered);
        EXPECT_EQ(log->shown_pages, std::vector<std::size_t>{c.shown}) << c.entered;
    }
    EXPECT_EQ(steps(), 1u);
}

TEST_F(PageCommands, DirectNavigationStopsAtBothEnds) {
    open(ten_pages());
    const auto shown_after = [&](auto handler, auto action, std::size_t from) {
        tab().current_page = from;
        log->shown_pages.clear();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, action, w, cx); });
        return log->shown_pages.empty() ? std::size_t(99) : log->shown_pages.back();
    };
    EXPECT_EQ(shown_after(on_prev_page, quirel::PrevPage{}, 0), 0u);
    EXPECT_EQ(shown_after(on_prev_page, quirel::PrevPage{}, 30), 9u);
    EXPECT_EQ(shown_after(on_next_page, quirel::NextPage{}, 9), 9u);
    EXPECT_EQ(shown_after(on_next_page, quirel::NextPage{}, 3), 4u);
    EXPECT_EQ(shown_after(on_first_page, quirel::FirstPage{}, 5), 0u);
    EXPECT_EQ(shown_after(on_last_page, quirel::LastPage{}, 5), 9u);
    EXPECT_EQ(steps(), 1u);
}

TEST_F(PageCommands, AddPageFollowsTheCurrentPagesTemplateAndUndoesInOneStep) {
    open(ten_pages());
    tab().current_page = 3;
    act<quirel::AddPage>(on_add_page);
    ASSERT_EQ(doc().pages.size(), 11u);
    EXPECT_EQ(doc().pages[4].master, std::optional<Id>(21));
    EXPECT_EQ(log->shown_pages.back(), 4u);
    EXPECT_EQ(read().current()->history().steps.back().label,
              doc::UndoLabel(&texts::UndoTexts::undo_pages_add));
    act<quirel::Undo>(on_undo);
    EXPECT_EQ(doc().pages.size(), 10u);
}

TEST_F(PageCommands, AddPageAtThePageLimitOnlyLogs) {
    doc_format::DocumentState state = ten_pages();
    state.layout.pages.resize(10000);
    open(std::move(state));
    std::vector<std::string> lines;
    base::set_max_log_level(base::LogLevel::Info);
    base::set_log_sink(
        [&](base::LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
    act<quirel::AddPage>(on_add_page);
    base::set_log_sink({});
    base::set_max_log_level(base::LogLevel::Warn);
    EXPECT_EQ(doc().pages.size(), 10000u);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(toast(), "");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "pages not added: the page limit is reached"),
              lines.end());
}

TEST_F(PageCommands, DeleteKeepsOnePageAndDuplicateShowsTheCopyAlone) {
    doc_format::DocumentState one = ten_pages();
    one.layout.pages.resize(1);
    open(std::move(one));
    act<quirel::DeletePage>(on_delete_page);
    EXPECT_EQ(toast(), "A document needs at least one page.");
    EXPECT_TRUE(sticky_toast());
    EXPECT_EQ(steps(), 1u);

    open(sample_state());
    tab().current_page = 1;
    run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    act<quirel::DuplicatePage>(on_duplicate_page);
    EXPECT_EQ(doc().pages.size(), 4u);
    EXPECT_EQ(log->shown_pages.back(), 2u);
    act<quirel::DeletePage>(on_delete_page);
    EXPECT_EQ(doc().pages.size(), 3u);
    EXPECT_TRUE(read().current()->history().selection.empty());
    EXPECT_EQ(read().current()->current_page, 1u);
}

TEST_F(PageCommands, TemplateEditingStopsAddInsertAndApply) {
    int sheets_opened = 0;
    with_services([&](EditorServices& s) {
        s.open_template_pages_window = [&](Editor&, std::uint8_t, std::uint64_t, std::uint64_t, gui::Window&,
                                           EditorContext&) { ++sheets_opened; };
    });
    open(ten_pages());
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { set_edited_template(e, Id{20}, w, cx); });
    act<quirel::AddPage>(on_add_page);
    act<quirel::InsertPages>(on_insert_pages);
    act<quirel::ApplyTemplate>(on_apply_template);
    EXPECT_EQ(sheets_opened, 0);
    EXPECT_EQ(steps(), 1u);
    act<quirel::BackToPages>(on_back_to_pages);
    EXPECT_FALSE(read().current()->history().edited_template);
    tab().current_page = 4;
    act<quirel::ApplyTemplate>(on_apply_template);
    act<quirel::InsertPages>(on_insert_pages);
    EXPECT_EQ(sheets_opened, 2);
}

TEST_F(PageCommands, NewTemplateTakesTheFirstFreeLetter) {
    const auto prefix_after = [](std::vector<std::string> prefixes) {
        model::Document d;
        for (auto& p : prefixes) {
            model::Master m;
            m.prefix = std::move(p);
            d.masters.push_back(std::move(m));
        }
        return next_template_prefix(d);
    };
    EXPECT_EQ(prefix_after({"A", "B"}), "C");
    EXPECT_EQ(prefix_after({"A", "C"}), "B");
    EXPECT_EQ(prefix_after({"AB"}), "A");
    std::vector<std::string> all;
    for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(1, c);
    EXPECT_EQ(prefix_after(all), "T27");

    open(ten_pages());
    act<quirel::NewMaster>(on_new_master);
    ASSERT_EQ(doc().masters.size(), 3u);
    EXPECT_EQ(doc().masters[2].name, "Template C");
    EXPECT_EQ(doc().masters[2].id, 100u);
    EXPECT_EQ(doc().next_id, 101u);
    EXPECT_EQ(read().current()->history().edited_template, std::optional<Id>(100));
}

TEST_F(PageCommands, OverrideTemplateCopiesTheItemUnderThePointerElseAll) {
    doc_format::DocumentState state = ten_pages();
    state.layout.masters[0].right.items.make_mut().push_back([] {
        model::Item far = shape(41);
        far.bounds = {300, 300, 350, 350};
        return far;
    }());
    open(std::move(state));
    const auto placement = current_layout(tab()).placements.at(0);
    run([&](Editor& e, gui::Window&, EditorContext&) {
        e.last_pointer = geometry::Point{placement.x + 50, placement.y + 50};
        e.pointer_over_canvas = true;
    });
    act<quirel::OverrideTemplate>(on_override_template);
    ASSERT_EQ(doc().pages[0].items->size(), 1u);
    EXPECT_EQ(read().current()->history().selection, std::vector<Id>{doc().pages[0].items->front().id});

    run([&](Editor& e, gui::Window&, EditorContext&) {
        e.last_pointer = geometry::Point{placement.x + 200, placement.y + 200};
        e.pointer_over_canvas = true;
    });
    act<quirel::OverrideTemplate>(on_override_template);
    EXPECT_EQ(doc().pages[0].items->size(), 2u);
    EXPECT_EQ(read().current()->history().selection.size(), 1u);
    EXPECT_EQ(steps(), 3u);
}

TEST_F(PageCommands, OverrideTemplateWithThePointerOffTheCanvasTakesTheCurrentPage) {
    open(ten_pages());
    const auto first = current_layout(tab()).placements.at(0);
    run([&](Editor& e, gui::Window&, EditorContext&) {
        // The point stays from the last move over the canvas; the pointer is now over a panel.
        e.last_pointer = geometry::Point{first.x + 50, first.y + 50};
        e.pointer_over_canvas = false;
    });
    tab().current_page = 2;
    act<quirel::OverrideTemplate>(on_override_template);
    EXPECT_TRUE(doc().pages[0].items->empty());
    ASSERT_EQ(doc().pages[2].items->size(), 1u);
    EXPECT_EQ(doc().pages[2].items->front().overrides, std::optional<Id>(40));
}

}  // namespace
}  // namespace quirel_app::editor::testing
