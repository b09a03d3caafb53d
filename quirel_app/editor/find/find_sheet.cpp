#include "quirel_app/editor/find/find_sheet.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>

#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/find/change_all.hpp"
#include "quirel_app/editor/find/text_hits.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "texts/areas/find_spell.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "texts/plural_catalogue.hpp"

namespace quirel_app::editor::sheets {
namespace {

std::string counted(const texts::PluralForms& forms, std::uint64_t n) {
    const auto shown =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::uint32_t>::max()));
    return texts::plural_text(forms, shown);
}

void set_status(FindSheet& sheet, std::string status, FindSheetContext& cx) {
    sheet.status = std::move(status);
    cx.notify();
}

std::string input_text(const gui::Entity<gui_kit::InputState>& input, gui::App& app) {
    return input ? input.read(app).text() : std::string();
}

}  // namespace

void select_find_hit(Editor& editor, layout::model::Id story, std::uint64_t block, std::uint64_t start,
                     std::uint64_t end, gui::Window& window, EditorContext& cx) {
    find::show_story_range(editor, story, {block, start}, {block, end}, window, cx);
}

void find_from_sheet(FindSheet& sheet, gui::Window& window, FindSheetContext& cx) {
    const auto& catalogue = texts::current_texts<texts::Catalogue>();
    const std::string pattern = input_text(sheet.find_input, cx.app());
    std::optional<std::expected<std::vector<layout::model::TextMatch>, layout::model::PatternError>> matches;
    (void)update_editor(sheet.editor, window, cx.app(), [&](Editor& e, gui::Window&, EditorContext&) {
        if (const doc_format::DocumentState* state = current_step_document(e)) {
            matches = layout::model::find_matches(state->layout.stories, pattern, sheet.options());
        }
    });
    if (!matches) return set_status(sheet, std::string(catalogue.find_not_found), cx);
    if (!*matches) return set_status(sheet, std::string(catalogue.find_pattern_not_valid), cx);
    const std::vector<layout::model::TextMatch>& hits = **matches;
    if (hits.empty()) return set_status(sheet, std::string(catalogue.find_not_found), cx);
    const layout::model::TextMatch hit = hits[sheet.hit_counter % hits.size()];
    ++sheet.hit_counter;
    sheet.status = counted(texts::current_texts<texts::PluralCatalogue>().found, hits.size());
    // A hit in a table cell is counted, but the caret cannot go there.
    if (const auto* para = std::get_if<layout::model::BlockPara>(&hit.place)) {
        (void)update_editor(sheet.editor, window, cx.app(),
                            [&](Editor& e, gui::Window& w, EditorContext& ecx) {
                                select_find_hit(e, hit.story, para->block, hit.start, hit.end, w, ecx);
                            });
    }
    cx.notify();
}

void change_selected_text(Editor& editor, const TextCaret& caret, std::string_view replacement,
                          gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab || tab->caret != caret) return;
    text::insert_text_at_caret(editor, replacement, window, cx, text::TypingStep::OwnStep);
}

void change_from_sheet(FindSheet& sheet, gui::Window& window, FindSheetContext& cx) {
    const std::string replacement = input_text(sheet.replacement_input, cx.app());
    (void)update_editor(sheet.editor, window, cx.app(), [&](Editor& e, gui::Window& w, EditorContext& ecx) {
        const DocumentTab* tab = e.current();
        if (!tab || !tab->caret || tab->caret->anchor == tab->caret->head) return;
        const TextCaret snapshot = *tab->caret;
        change_selected_text(e, snapshot, replacement, w, ecx);
    });
    find_from_sheet(sheet, window, cx);
}

std::expected<std::uint64_t, find::ChangeAllFailure> change_all_matches(
    Editor& editor, std::string_view pattern, std::string_view replacement,
    const layout::model::FindOptions& options, gui::Window& window, EditorContext& cx) {
    auto job = find::take_change_all_job(editor, pattern, replacement, options);
    if (!job) return 0;
    return find::commit_change_all(editor, *job, find::change_all_stories(*job),
                                   &texts::UndoTexts::undo_change_all, window, cx);
}

namespace {

std::string change_all_status(const std::expected<std::uint64_t, find::ChangeAllFailure>& changed) {
    const auto& texts = texts::current_texts<texts::FindSpellTexts>();
    if (changed) return counted(texts::current_texts<texts::PluralCatalogue>().changes, *changed);
    switch (changed.error()) {
        case find::ChangeAllFailure::pattern_not_valid:
            return std::string(texts.find_pattern_not_valid);
        case find::ChangeAllFailure::too_large:
            return std::string(texts.find_change_too_large);
        case find::ChangeAllFailure::document_changed:
            return std::string(texts.find_document_changed);
        case find::ChangeAllFailure::stopped:
            return std::string(texts.find_change_stopped);
    }
    return {};
}

// In the editor, which the change belongs to: the sheet may have closed meanwhile.
void finish_change_all(Editor& editor, const find::ChangeAllJob& job, find::ChangeAllResult changed,
                       const gui::WeakEntity<FindSheet>& sheet, gui::Window& window, EditorContext& cx) {
    const auto committed = find::commit_change_all(editor, job, std::move(changed),
                                                   &texts::UndoTexts::undo_change_all, window, cx);
    (void)sheet.update(cx.app(), [&](FindSheet& s, FindSheetContext& scx) {
        s.changing = false;
        s.progress = nullptr;
        set_status(s, change_all_status(committed), scx);
    });
}

std::string changing_status(std::uint32_t per_mille) {
    return texts::fill_placeholders(texts::current_texts<texts::FindSpellTexts>().find_changing,
                                    {{"percent", std::to_string(per_mille / 10)}});
}

constexpr auto progress_interval = std::chrono::milliseconds(100);

// Shows how far the change has got until it is done.
gui::Task<void> show_change_progress(gui::App& app, gui::WeakEntity<FindSheet> sheet,
                                     std::shared_ptr<const find::ChangeAllProgress> progress) {
    for (bool going = true; going;) {
        co_await app.timer(progress_interval);
        going = false;
        (void)sheet.update(app, [&](FindSheet& s, FindSheetContext& cx) {
            going = s.changing && s.progress == progress && !progress->stop.load();
            if (going) set_status(s, changing_status(progress->per_mille.load()), cx);
        });
    }
}

}  // namespace

void change_all_from_sheet(FindSheet& sheet, gui::Window& window, FindSheetContext& cx) {
    if (sheet.changing) {
        if (sheet.progress) sheet.progress->stop.store(true);
        return set_status(sheet, std::string(texts::current_texts<texts::FindSpellTexts>().find_stopping),
                          cx);
    }
    const std::string pattern = input_text(sheet.find_input, cx.app());
    const std::string replacement = input_text(sheet.replacement_input, cx.app());
    std::optional<find::ChangeAllJob> job;
    (void)update_editor(sheet.editor, window, cx.app(), [&](Editor& e, gui::Window&, EditorContext& ecx) {
        job = find::take_change_all_job(e, pattern, replacement, sheet.options());
        ecx.notify();
    });
    if (!job) return set_status(sheet, change_all_status(0), cx);
    // A book takes seconds to change: the window draws and the sheet tells how far it has got.
    sheet.changing = true;
    sheet.progress = job->progress = std::make_shared<find::ChangeAllProgress>();
    set_status(sheet, changing_status(0), cx);
    cx.app().spawn(show_change_progress(cx.app(), cx.weak_entity(), sheet.progress)).detach();
    auto changing = cx.app().background_spawn([job = *job] { return find::change_all_stories(job); });
    tasks::start_task(cx.app(), sheet.editor, window.id(), std::move(changing), tasks::EveryOutcome{},
                      [job = std::move(*job), weak = cx.weak_entity()](
                          Editor& e, find::ChangeAllResult changed, gui::Window* w, EditorContext& ecx) {
                          finish_change_all(e, job, std::move(changed), weak, *w, ecx);
                      });
}

}  // namespace quirel_app::editor::sheets
