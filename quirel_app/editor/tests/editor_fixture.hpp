#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/view/tile_canvas.hpp"
#include "doc/history.hpp"
#include "doc_format/document_state.hpp"
#include "gui/div.hpp"
#include "gui/tests/harness.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {

using layout::model::Id;

// What the services were asked to do.
struct ServiceLog {
    int refreshes = 0;
    int restores = 0;
    int opens = 0;
    int slice_starts = 0;  // the test drives the slices itself
    std::vector<std::size_t> shown_pages;
    std::vector<ClosePrompt> prompts;
};

// Recorders in every slot the core calls; restoring the canvas view gives it the tab's saved viewport.
inline std::shared_ptr<EditorServices> recording_services(std::shared_ptr<ServiceLog> log) {
    auto s = std::make_shared<EditorServices>();
    s->canvas_refresh = [log](Editor&, gui::Window&, EditorContext&) { ++log->refreshes; };
    s->show_page = [log](Editor&, std::size_t page, bool, gui::Window&, EditorContext&) {
        log->shown_pages.push_back(page);
    };
    s->turn_to_page = [log](Editor&, std::size_t page, gui::Window&, EditorContext&) {
        log->shown_pages.push_back(page);
    };
    s->restore_canvas_view = [log](Editor& editor, gui::Window&, EditorContext& cx) {
        ++log->restores;
        std::optional<canvas::Viewport> view;
        if (const DocumentTab* tab = editor.current()) view = tab->saved_view;
        update_canvas(editor, cx.app(),
                      [&](canvas::view::TileCanvas& c, gui::Context<canvas::view::TileCanvas>& ccx,
                          std::optional<gui::Instant>) { canvas::view::restore_viewport(c, ccx, view); });
    };
    s->open_file_dispatch = [log](const std::filesystem::path& path,
                                  gui::App&) -> std::expected<doc::DocumentSession, doc::OpenErrorKind> {
        ++log->opens;
        if (!std::filesystem::exists(path)) return std::unexpected(doc::OpenErrorKind::unreadable("missing"));
        doc::DocumentSession session;
        session.history =
            doc::new_document_history(doc_format::document_from_layout({}), &texts::UndoTexts::undo_opened);
        session.file_path = path;
        session.display_name = path.stem().string();
        return session;
    };
    s->start_layout_slices = [log](Editor&, std::uint32_t, gui::Window&, EditorContext&) {
        ++log->slice_starts;
    };
    s->open_error_text = [](const doc::OpenErrorKind& e) { return e.message(); };
    s->close_prompt_task = [log](ClosePrompt prompt, gui::App&) {
        log->prompts.push_back(std::move(prompt));
    };
    return s;
}

// A paragraph of the text, with an inline object after it when asked.
inline layout::model::Para paragraph(std::string_view text, bool with_object = false) {
    layout::model::Para para = layout::model::new_paragraph(std::nullopt, text);
    if (with_object) {
        layout::model::Run object;
        object.special = layout::model::RunSpecial{layout::model::PageNumber{}};
        para.runs.push_back(std::move(object));
    }
    return para;
}

inline layout::model::Item shape(Id id) {
    layout::model::Item item;
    item.id = id;
    item.kind = layout::model::Shape{layout::model::Rectangle{}};
    item.bounds = {0, 0, 100, 100};
    return item;
}

// Three pages: items 10, 11 (page 0), a group 12 holding 13 (page 1); a template 20 with item 21 on its
// right side; story 30 ("ab" and an inline object, then "cdef") and story 31 (only a table).
inline doc_format::DocumentState sample_state() {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    layout::model::Master master;
    master.id = 20;
    master.right.items = layout::model::ItemList(std::vector{shape(21)});
    d.masters.push_back(master);
    d.pages.resize(3);
    d.pages.make_mut(0).items = layout::model::ItemList(std::vector{shape(10), shape(11)});
    layout::model::Item group = shape(12);
    group.kind = layout::model::Group{{shape(13)}};
    d.pages.make_mut(1).items = layout::model::ItemList(std::vector{group});
    layout::model::Story text;
    text.id = 30;
    text.blocks = {paragraph("ab", true), paragraph("cdef")};
    layout::model::Story table;
    table.id = 31;
    layout::model::Table t;
    t.columns = {50};
    t.rows = {20};
    t.cells.push_back(layout::model::Cell{});
    table.blocks = {t};
    d.stories.push_back(base::Cow<layout::model::Story>(text));
    d.stories.push_back(base::Cow<layout::model::Story>(table));
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

// The sample with story 30 in a frame (50) on page 0, one paragraph a text.
inline doc_format::DocumentState framed_state(std::vector<std::string> paragraphs) {
    auto state = sample_state();
    auto& d = state.layout;
    layout::model::Story& story = d.stories.make_mut(0).make_mut();
    story.blocks.clear();
    for (const auto& text : paragraphs) story.blocks.push_back(paragraph(text));
    layout::model::Item frame;
    frame.id = 50;
    frame.kind =
        layout::model::TextFrame{30, 1, 12.0, layout::model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = {36, 36, 400, 600};
    d.pages.make_mut(0).items.make_mut().push_back(frame);
    story.frames.push_back(frame.id);
    return state;
}

// An editor in a headless window on a fake clock, its services recording, its data folder private.
struct EditorFixture : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    gui::Entity<Editor> editor = new_editor(h.app, h.window_id, {{}, {}, recording_services(log), nullptr});

    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    const Editor& read() { return editor.read(h.app); }
    void open(doc_format::DocumentState state = sample_state(),
              std::optional<std::string> name = std::nullopt) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), name, no_sample, w, cx);
        });
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }
    void advance(std::chrono::milliseconds by) { h.clock->advance(by); }
};

}  // namespace quirel_app::editor::testing
