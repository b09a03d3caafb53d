#include "quirel_app/editor/saving/host_answers.hpp"

#include <algorithm>
#include <cctype>

#include "layout/samples/sample_document.hpp"
#include "platform/data_dir.hpp"
#include "quirel_app/editor/guides/builtin_templates.hpp"
#include "quirel_app/editor/guides/help_topics.hpp"
#include "quirel_app/editor/guides/start_entries.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/preferences/preferences_page.hpp"
#include "quirel_app/editor/saving/quitting.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/main_window.hpp"
#include "shell/recent_files.hpp"
#include "shell/samples.hpp"
#include "shell/settings_store.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

constexpr std::string_view extensions[] = {"qrld", "idml",     "docx", "odt",  "rtf", "rtfd",
                                           "md",   "markdown", "txt",  "html", "htm", "webarchive"};

struct TaskRow {
    std::string_view texts::Catalogue::*description;
    std::string_view keywords;
    std::string_view icon;
};

// In the order of the samples.
constexpr TaskRow task_rows[] = {
    {&texts::Catalogue::builtin_flyer_description, "leaflet handout a5", "file-text"},
    {&texts::Catalogue::builtin_poster_description, "a3 placard", "image"},
    {&texts::Catalogue::builtin_trifold_description, "brochure leaflet folded", "columns-3"},
    {&texts::Catalogue::builtin_menu_description, "restaurant cafe price list", "utensils-crossed"},
    {&texts::Catalogue::builtin_newsletter_description, "magazine club news", "newspaper"},
    {&texts::Catalogue::builtin_card_description, "business card visiting", "id-card"},
    {&texts::Catalogue::builtin_booklet_description, "book booklet zine pages", "book-open"},
};

shell::WindowAction on_active_editor(EditorContinuation body) {
    return std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
        [body = std::move(body)](gui::WindowId, gui::App& app) { defer_to_active_editor(app, body); });
}

void store_recent(const Editor& editor) {
    if (auto folder = platform::data_dir()) (void)shell::save_recent_files(editor.recent_files, *folder);
}

}  // namespace

std::span<const std::string_view> document_extensions() {
    return extensions;
}

bool can_open_document(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(extensions), std::end(extensions), extension) != std::end(extensions);
}

shell::AccentColor QuirelAppContent::accent_color() const {
    return {0.49425289f, 0.83815032f, 0.33921570f, 1.0f};
}

shell::SharedText QuirelAppContent::subject() const {
    return texts::current_texts<texts::Catalogue>().app_tagline;
}

std::vector<shell::StartCard> QuirelAppContent::tasks() const {
    const auto& text = texts::current_texts<texts::Catalogue>();
    std::vector<shell::StartCard> cards;
    for (std::size_t i = 0; i < std::size(task_rows); ++i) {
        const TaskRow& row = task_rows[i];
        cards.push_back({layout::samples::sample_ids[i], sample_title(i), text.*row.description, row.keywords,
                         on_active_editor([i](Editor& e, gui::Window& w, EditorContext& cx) {
                             open_sample_with_guide(e, i, w, cx);
                         }),
                         row.icon});
    }
    return cards;
}

std::vector<shell::StartCard> QuirelAppContent::presets() const {
    const auto& text = texts::current_texts<texts::Catalogue>();
    std::vector<shell::StartCard> cards;
    for (const DocumentPreset& preset : start_screen_presets()) {
        cards.push_back({preset.key, text.*preset.name,
                         format_size_in_units(preset.size_unit, preset.width, preset.height), "",
                         on_active_editor([&preset](Editor& e, gui::Window& w, EditorContext& cx) {
                             new_document_from_preset(
                                 e, preset,
                                 static_cast<doc_format::Units>(shell::current_settings(cx.app()).units), w,
                                 cx);
                         }),
                         "file-text"});
    }
    return cards;
}

std::vector<shell::StartCard> QuirelAppContent::templates() const {
    return builtin_templates();
}

std::vector<shell::Article> QuirelAppContent::articles() const {
    return help_topics();
}

shell::WindowAction QuirelAppContent::custom_size_action() const {
    return on_active_editor(show_new_document_sheet);
}

std::vector<std::filesystem::path> QuirelAppContent::recent_documents(gui::App& app) const {
    auto editor = active_editor(app);
    return editor ? editor->read(app).recent_files : std::vector<std::filesystem::path>{};
}

void QuirelAppContent::forget_recent_document(const std::filesystem::path& path, gui::App& app) const {
    auto editor = active_editor(app);
    if (!editor) return;
    editor->update(app, [&](Editor& e, EditorContext& cx) {
        std::erase_if(e.recent_files, [&](const std::filesystem::path& p) {
            return p.lexically_normal() == path.lexically_normal();
        });
        store_recent(e);
        cx.notify();
    });
}

void QuirelAppContent::open_documents(std::vector<std::filesystem::path> paths, gui::WindowId,
                                      gui::App& app) const {
    defer_to_active_editor(app, [paths = std::move(paths)](Editor& e, gui::Window& w, EditorContext& cx) {
        for (const auto& path : paths) open_path(e, path, w, cx);
    });
}

shell::ThumbnailReader QuirelAppContent::thumbnail_reader() const {
    return shell::file_thumbnail;
}

void QuirelAppHost::request_quit(gui::App& app) {
    const auto window = shell::main_window(app);
    auto editor = active_editor(app);
    if (window && editor) {
        auto done = app.update_window(*window, [&](gui::Window& w, gui::App& a) {
            return update_editor(editor->downgrade(), w, a, confirm_quit).has_value();
        });
        if (done && *done) return;
    }
    keep_unsaved_work_and_quit(app);
}

void QuirelAppHost::run_after_unsaved_questions(gui::App& app, std::function<void(gui::App&)> action) {
    const auto window = shell::main_window(app);
    auto editor = active_editor(app);
    if (window && editor) {
        auto done = app.update_window(*window, [&](gui::Window& w, gui::App& a) {
            return update_editor(editor->downgrade(), w, a,
                                 [&](Editor& e, gui::Window& in, EditorContext& cx) {
                                     confirm_unsaved_documents(
                                         e, {}, in, cx, [action](Editor&, gui::Window&, EditorContext& c) {
                                             action(c.app());
                                         });
                                 })
                .has_value();
        });
        if (done && *done) return;
    }
    action(app);
}

bool QuirelAppHost::has_recent_documents(gui::App& app) {
    auto editor = active_editor(app);
    return editor && !editor->read(app).recent_files.empty();
}

void QuirelAppHost::clear_recent_documents(gui::App& app) {
    auto editor = active_editor(app);
    if (!editor) return;
    editor->update(app, [&](Editor& e, EditorContext& cx) {
        e.recent_files.clear();
        store_recent(e);
        if (e.services && e.services->build_app_menus) e.services->build_app_menus(cx.app());
        cx.notify();
    });
}

std::vector<shell::AppSettingsPage> QuirelAppHost::extra_settings_pages() const {
    return {preferences_page_entry()};
}

std::vector<gui::AnyElement> QuirelAppHost::render_settings_page(std::string_view page, gui::App& app) {
    return render_preferences_page(page, app);
}

}  // namespace quirel_app::editor
