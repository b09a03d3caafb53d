#include "quirel_app/editor/guides/start_entries.hpp"

#include "layout/samples/blank_document.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/settings_store.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

using texts::Catalogue;

constexpr DocumentPreset preset_rows[] = {
    {"a4", &Catalogue::preset_a4, 595.2755905511812, 841.8897637795277, 1, 42.51968503937008,
     8.503937007874017},
    {"a5", &Catalogue::preset_a5, 419.52755905511816, 595.2755905511812, 1, 34.01574803149607,
     8.503937007874017},
    {"letter", &Catalogue::preset_letter, 612, 792, 1, 36, 9, 1, false, false, doc_format::Units::Inches},
    {"a3", &Catalogue::preset_a3, 841.8897637795277, 1190.5511811023623, 1, 56.69291338582678,
     8.503937007874017},
    {"magazine", &Catalogue::preset_magazine, 595.2755905511812, 793.7007874015749, 8, 42.51968503937008,
     8.503937007874017, 3, true},
    {"card", &Catalogue::preset_card, 240.9448818897638, 155.90551181102364, 2, 14.173228346456694,
     5.669291338582678},
    {"legal", &Catalogue::preset_legal, 612, 1008, 1, 36, 9, 1, false, false, doc_format::Units::Inches},
    {"slides", &Catalogue::preset_slides, 960, 540, 1, 36, 0, 1, false, false, doc_format::Units::Points},
};
constexpr std::size_t start_screen_preset_count = 6;

constexpr std::string_view Catalogue::*sample_titles[] = {
    &Catalogue::builtin_flyer_title,      &Catalogue::builtin_poster_title,
    &Catalogue::builtin_trifold_title,    &Catalogue::builtin_menu_title,
    &Catalogue::builtin_newsletter_title, &Catalogue::builtin_card_title,
    &Catalogue::builtin_booklet_title,
};

constexpr std::size_t card_sample = 5;
constexpr double preset_gutter = 14.173228346456693;  // 5 mm

void open_sample_document(Editor& editor, std::size_t index, std::uint8_t mark, gui::Window& window,
                          EditorContext& cx) {
    if (index >= layout::samples::kSampleCount) return;
    open_new_document(editor, layout::samples::build_sample_document(index), sample_title(index), mark,
                      window, cx);
}

}  // namespace

std::span<const DocumentPreset> document_presets() {
    return preset_rows;
}

std::span<const DocumentPreset> start_screen_presets() {
    return document_presets().first(start_screen_preset_count);
}

std::string sample_title(std::size_t index) {
    if (index >= std::size(sample_titles)) return {};
    return std::string(texts::current_texts<Catalogue>().*sample_titles[index]);
}

shell::GuideRecord sample_checklist(std::size_t index) {
    const auto& text = texts::current_texts<Catalogue>();
    shell::GuideRecord guide;
    guide.id = "quirel-" + std::string(layout::samples::sample_ids[index]);
    guide.title = sample_title(index);
    guide.tasks.emplace_back("text", text.guide_task_text);
    if (index != card_sample) guide.tasks.emplace_back("picture", text.guide_task_picture);
    guide.tasks.emplace_back("colour", text.guide_task_colour);
    guide.tasks.emplace_back("export", text.guide_task_export);
    return guide;
}

void open_sample_with_guide(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx) {
    if (index >= layout::samples::kSampleCount) return;
    open_sample_document(editor, index, static_cast<std::uint8_t>(index), window, cx);
    if (!shell::current_settings(cx.app()).show_guides) return;
    gui::App& app = cx.app();
    if (!app.has_global<shell::ActiveGuide>()) app.set_global(shell::ActiveGuide{});
    app.update_global<shell::ActiveGuide>(
        [&](shell::ActiveGuide& active, gui::App&) { active.guide = sample_checklist(index); });
}

void open_template_document(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx) {
    open_sample_document(editor, index, no_sample, window, cx);
}

void new_document_from_preset(Editor& editor, const DocumentPreset& preset, doc_format::Units unit,
                              gui::Window& window, EditorContext& cx) {
    layout::samples::NewDocumentSettings settings;
    settings.margin_top = settings.margin_bottom = settings.margin_inside = settings.margin_outside =
        preset.margin;
    settings.width = preset.width;
    settings.height = preset.height;
    settings.bleed = preset.bleed;
    settings.gutter = preset_gutter;
    auto state = layout::samples::build_blank_document(settings);
    doc_format::settings_make_mut(state).units = unit;
    open_new_document(editor, std::move(state), std::string(texts::current_texts<Catalogue>().*preset.name),
                      no_sample, window, cx);
}

void show_new_document_sheet(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->open_new_document_window)
        editor.services->open_new_document_window(editor, 0, window, cx);
}

void defer_to_active_editor(gui::App& app, EditorContinuation body) {
    app.defer([body = std::move(body)](gui::App& a) {
        auto editor = active_editor(a);
        if (!editor) return;
        const gui::WindowId window = editor->read(a).window;
        (void)a.update_window(window, [&](gui::Window& w, gui::App& in) {
            (void)update_editor(editor->downgrade(), w, in, body);
        });
    });
}

}  // namespace quirel_app::editor
