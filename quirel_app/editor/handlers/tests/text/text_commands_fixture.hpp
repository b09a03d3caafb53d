#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "layout/model/item_lookup.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/tests/hit_fixture.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {

namespace model = layout::model;

inline model::Item text_frame(Id id, Id story, model::Rect bounds = {0, 0, 200, 300}) {
    return canvas_edit::testing::text_item(id, story, bounds);
}

inline model::Story story_of(Id id, model::BlockList blocks, std::vector<Id> frames) {
    model::Story story;
    story.id = id;
    story.blocks = std::move(blocks);
    story.frames = std::move(frames);
    return story;
}

// A document of `pages` pages, the items on them by page, and the stories.
inline doc_format::DocumentState text_document(std::vector<std::vector<model::Item>> pages,
                                               std::vector<model::Story> stories) {
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        d.pages.make_mut(i).items = model::ItemList(std::move(pages[i]));
    for (model::Story& story : stories) d.stories.push_back(base::Cow<model::Story>(std::move(story)));
    d.next_id = 1000;
    return doc_format::document_from_layout(std::move(d));
}

// The editor with its sheets and table and tab openers recorded.
struct TextCommands : EditorFixture {
    std::optional<gui::AnyView> sheet;
    float width = 0;
    std::vector<std::string> openers;

    void SetUp() override {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->open_sheet_dialog = [this](gui::AnyView view, float w, gui::Window&, gui::App&) {
                sheet = std::move(view);
                width = w;
            };
            services->open_tabs_sheet_window = [this](Editor&, gui::Window&, EditorContext&) {
                openers.push_back("tabs");
            };
            services->open_table_options_window = [this](Editor&, gui::Window&, EditorContext&) {
                openers.push_back("table options");
            };
            services->open_table_sheet_window = [this](Editor&, std::optional<geometry::Rect> placement,
                                                       gui::Window&, EditorContext&) {
                openers.push_back(placement ? "table at" : "table");
            };
            e.services = services;
        });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
    }
    void select(std::vector<Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, ids, cx); });
    }
    void put_caret(Id story, model::TextPos anchor, model::TextPos head) {
        tab().caret = TextCaret{std::nullopt, story, anchor, head};
    }
    void put_caret(Id story, model::TextPos at) { put_caret(story, at, at); }
    const model::Document& doc() { return read().current()->history().current_state().layout; }
    const model::Story& story(Id id) { return *model::find_story(doc(), id); }
    const model::Para& para(Id id, std::size_t i) { return std::get<model::Para>(story(id).blocks[i]); }
    std::string last_label() { return std::string(read().current()->history().steps.back().label.text()); }
    std::size_t steps() { return read().current()->history().steps.size(); }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
    void clear_toast() {
        if (h.app.has_global<ui::ToastState>()) ui::dismiss_toast(h.app);
    }
    void undo() {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { on_undo(e, quirel::Undo{}, w, cx); });
    }
    // The record of the sheet opened last.
    template <typename Sheet>
    Sheet recorded() {
        static std::optional<Sheet> seen;
        Sheet::draw = [](Sheet& s, gui::Window&, gui::Context<Sheet>&) {
            seen = s;
            return gui::div().into_element();
        };
        EXPECT_TRUE(sheet.has_value());
        if (sheet) (void)sheet->render(h.window(), h.app);
        Sheet::draw = nullptr;
        return seen ? std::move(*seen) : Sheet{};
    }
    const texts::Catalogue& text() { return texts::current_texts<texts::Catalogue>(); }
};

}  // namespace quirel_app::editor::testing
