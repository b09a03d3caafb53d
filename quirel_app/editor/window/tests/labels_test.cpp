#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "gui_kit/root.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/window/app_menus.hpp"
#include "quirel_app/editor/window/tests/cut_labels.hpp"
#include "quirel_app/editor/window/tests/window_fixture.hpp"
#include "texts/catalogue.hpp"
#include "texts/language.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::window::testing {
namespace {

namespace model = layout::model;

// The flyer in the window, looked at as a new user goes through it: the title bar, context bar, rail,
// inspector and status bar with nothing, a text frame, a shape and a picture selected, every inspector
// tab, a page template edited, and the sheets of the menus.
struct Labels : WindowFixture {
    std::vector<std::string> cut;

    void collect(std::string_view where, std::initializer_list<std::string_view> roots) {
        for (const std::string_view root : roots)
            // The hint is a sentence that may end after a word, its whole text in a tooltip.
            for (std::string& text : cut_texts(h.window(), h.app, root, {"/hint"}))
                // A style's name in the styles list is the document's, drawn at the style's size, and
                // the glyph grid shows characters in the document's font, not the interface's.
                if (text.find("/inspector-styles/") == std::string::npos &&
                    text.find("/glyph-grid/") == std::string::npos)
                    cut.push_back(std::string(where) + ": " + text);
    }
    void collect_window(std::string_view where) {
        collect(where, {"title-bar", "context-bar", "rail", "inspector", "status-bar"});
    }
    // The first item of the first page that `which` takes.
    std::optional<model::Id> first_item(bool (*which)(const model::Item&)) {
        const auto& page = read().current()->history().current_state().layout.pages[0];
        std::optional<model::Id> found;
        for (const model::Item& item : *page.items)
            model::visit_objects(item, [&](const model::Item& i) {
                if (!found && which(i)) found = i.id;
            });
        return found;
    }
    void select(std::optional<model::Id> id) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            set_selection(e, id ? std::vector{*id} : std::vector<model::Id>{}, cx);
        });
        settle();
    }
    template <typename A>
    void open_sheet(std::string_view where) {
        h.window().dispatch_action(A{}, h.app);
        settle();
        settle();
        EXPECT_EQ(gui_kit::open_dialog_count(h.app, h.window_id), 1u) << where;
        for (const auto& n : h.window().frame_record().nodes)
            if (n.id.starts_with("dialog-")) collect(where, {n.id});
        while (gui_kit::close_top_dialog(h.window(), h.app)) settle();
    }
};

bool text_frame(const model::Item& item) {
    return std::holds_alternative<model::TextFrame>(item.kind);
}
bool picture(const model::Item& item) {
    return std::holds_alternative<model::ImageFrame>(item.kind);
}
bool shape(const model::Item& item) {
    return std::holds_alternative<model::Shape>(item.kind);
}

// One language, interface mode and window width a test, so that each is short enough to hold on a
// busy machine.
struct LabelsIn : Labels, ::testing::WithParamInterface<std::tuple<texts::Language, std::uint8_t, float>> {};

TEST_P(LabelsIn, NoLabelOfTheWindowOrItsSheetsIsCutClippedOrOverlapped) {
    const auto [language, mode, width] = GetParam();
    texts::set_ui_language(language);
    ui::set_interface_mode(mode, h.app);
    h.window().resize({width, 880});
    install_app_menus(h.app);
    open(layout::samples::build_sample_document(0),
         std::string(texts::current_texts<texts::Catalogue>().builtin_flyer_title));
    const std::string where =
        fmt::format("{} {} {}", texts::language_code(language), mode ? "advanced" : "simple", width);
    // Edited, with the copy kept: the longest state the title bar shows beside the name.
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->history().saved_step = e.current()->history().current_step + 1;
        e.current()->session.autosave.journal_written = true;
        cx.notify();
    });
    const std::pair<const char*, std::optional<model::Id>> selections[] = {
        {"nothing", std::nullopt},
        {"text frame", first_item(text_frame)},
        {"picture", first_item(picture)},
        {"shape", first_item(shape)},
    };
    for (const auto& [name, id] : selections) {
        select(id);
        for (std::uint8_t tab = 0; tab < 4; ++tab) {
            run([&](Editor& e, gui::Window&, EditorContext& cx) {
                e.inspector_tab = tab;
                cx.notify();
            });
            settle();
            if (tab == 0) {
                collect_window(where + ", " + name);
            } else {
                collect(where + ", " + name + ", tab " + std::to_string(tab), {"inspector"});
            }
        }
    }
    // A page template edited: its badge and the way back join the title bar.
    select(std::nullopt);
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        set_edited_template(e, e.current()->history().current_state().layout.masters.at(0).id, w, cx);
    });
    settle();
    collect_window(where + ", page template");
    run([](Editor& e, gui::Window& w, EditorContext& cx) { set_edited_template(e, std::nullopt, w, cx); });
    settle();
    // Special Characters lists what the caret's font has.
    const auto frame = first_item(text_frame);
    select(frame);
    model::Id story = 0;
    for (const model::Item& item : *read().current()->history().current_state().layout.pages[0].items)
        model::visit_objects(item, [&](const model::Item& i) {
            if (i.id == *frame) story = std::get<model::TextFrame>(i.kind).story;
        });
    run([&](Editor& e, gui::Window&, EditorContext& cx) {
        e.current()->caret = TextCaret{frame, story, {0, 0}, {0, 0}};
        cx.notify();
    });
    settle();
    collect_window(where + ", typing");
    open_sheet<quirel::StepRepeat>(where + ", Step and Repeat");
    open_sheet<quirel::NewDocument>(where + ", New");
    open_sheet<quirel::DocumentSetup>(where + ", Document Setup");
    open_sheet<quirel::Export>(where + ", Export");
    open_sheet<quirel::FindChange>(where + ", Find");
    open_sheet<quirel::SpecialCharacters>(where + ", Special Characters");
    open_sheet<quirel::FileInfo>(where + ", File Info");
    open_sheet<quirel::Sections>(where + ", Sections");
    std::string listed;
    for (const std::string& line : cut) listed += line + "\n";
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut:\n" << listed;
}

std::string case_name(const ::testing::TestParamInfo<LabelsIn::ParamType>& info) {
    const auto [language, mode, width] = info.param;
    std::string code(texts::language_code(language));
    return code + (mode ? "Advanced" : "Simple") + std::to_string(static_cast<int>(width));
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGerman, LabelsIn,
                         ::testing::Combine(::testing::Values(texts::Language::English,
                                                              texts::Language::German),
                                            ::testing::Values(std::uint8_t{0}, std::uint8_t{1}),
                                            ::testing::Values(1400.0f, 1920.0f)),
                         case_name);

// The other languages, whose texts are often longer still, in the narrower window with every tool.
INSTANTIATE_TEST_SUITE_P(
    OtherLanguages, LabelsIn,
    ::testing::Combine(::testing::Values(texts::Language::French, texts::Language::Spanish,
                                         texts::Language::Slovak, texts::Language::Romanian,
                                         texts::Language::Hungarian),
                       ::testing::Values(std::uint8_t{1}), ::testing::Values(1400.0f)),
    case_name);

}  // namespace
}  // namespace quirel_app::editor::window::testing
