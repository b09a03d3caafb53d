#include "quirel_app/ai/ai_edits.hpp"

#include <fmt/format.h>

#include <utility>

#include "layout/model/pages.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/ai/ai_export.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/find/change_all.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"

namespace quirel_app::ai {

namespace {

namespace model = layout::model;
using ai_bridge::ToolError;
using ai_bridge::ToolErrorCode;
using ai_bridge::ToolOutput;
using editor::EditResult;
using texts::Catalogue;

void answer_text(const shell::ai::PendingCall& call, std::string text) {
    shell::ai::answer_pending_call(call, ToolOutput{std::move(text), std::nullopt, std::nullopt});
}

void answer_failed(const shell::ai::PendingCall& call, std::string message) {
    shell::ai::answer_pending_call(call,
                                   std::unexpected(ToolError{ToolErrorCode::failed, std::move(message)}));
}

std::string step_label(std::string_view step) {
    return texts::fill_placeholders(texts::current_texts<Catalogue>().ai_tool_step_label, {{"step", step}});
}

// Commits the change as one "{step} (AI)" step; an unchanged copy adds none.
void commit(editor::Editor& editor, gui::Window& window, editor::EditorContext& cx, std::string_view step,
            const std::function<EditResult(doc_format::DocumentState&)>& change) {
    (void)editor::object_edit(editor, window, cx, editor::EditLabel(step_label(step)), change);
}

void place_text(const PlaceTextEdit& edit, const shell::ai::PendingCall& call,
                const std::optional<editor::TextCaret>& caret, editor::Editor& editor, gui::Window& window,
                editor::EditorContext& cx) {
    model::BlockList blocks = paragraphs_of_text(edit.text, edit.style);
    bool found = false;
    (void)editor::story_text_edit(
        editor, window, cx, editor::EditLabel(step_label(texts::current_texts<Catalogue>().undo_place)),
        [&](doc_format::DocumentState& s) {
            model::Story* story = model::find_story_mut(s.layout, edit.story);
            if (!story) return EditResult{};
            found = true;
            if (!edit.append) story->blocks.clear();
            story->blocks.insert(story->blocks.end(), std::make_move_iterator(blocks.begin()),
                                 std::make_move_iterator(blocks.end()));
            return EditResult{};
        },
        caret);
    if (!found)
        return answer_failed(call, std::string(model::model_error_text(model::ModelError::NoSuchStory)));
    answer_text(call, "The text is in the frame.");
}

void apply_style(const StyleEdit& edit, const shell::ai::PendingCall& call, editor::Editor& editor,
                 gui::Window& window, editor::EditorContext& cx) {
    commit(editor, window, cx, texts::current_texts<Catalogue>().undo_text_style,
           [&](doc_format::DocumentState& s) {
               model::apply_style_range(s.layout.stories, edit.story, edit.first, edit.last + 1, edit.style,
                                        false);
               return EditResult{};
           });
    answer_text(call, "Applied.");
}

void insert_pages(const InsertPagesEdit& edit, const shell::ai::PendingCall& call, editor::Editor& editor,
                  gui::Window& window, editor::EditorContext& cx) {
    std::optional<model::ModelError> refused;
    commit(editor, window, cx, texts::current_texts<Catalogue>().ai_tool_step_add_pages,
           [&](doc_format::DocumentState& s) -> EditResult {
               auto added = model::insert_pages(s.layout, edit.after, edit.count, edit.page_template);
               if (!added) {
                   refused = added.error();
                   return std::unexpected(editor::EditRefusal{});
               }
               return {};
           });
    if (refused) return answer_failed(call, std::string(model::model_error_text(*refused)));
    answer_text(call, fmt::format("Added {} pages.", edit.count));
}

void delete_pages(const DeletePagesEdit& edit, const shell::ai::PendingCall& call, editor::Editor& editor,
                  gui::Window& window, editor::EditorContext& cx) {
    std::optional<model::ModelError> refused;
    (void)editor::object_edit_selecting(
        editor, window, cx,
        editor::EditLabel(step_label(texts::current_texts<Catalogue>().ai_tool_step_delete_pages)),
        [&](doc_format::DocumentState& s, std::optional<std::vector<model::Id>>& selection) -> EditResult {
            selection.emplace();
            if (auto deleted = model::delete_pages(s.layout, edit.pages); !deleted) refused = deleted.error();
            return {};
        });
    // The model keeps one page at least: deleting every page is refused rather than reported as done.
    if (refused) return answer_failed(call, std::string(model::model_error_text(*refused)));
    answer_text(call, "Deleted.");
}

void apply_template(const TemplateEdit& edit, const shell::ai::PendingCall& call, editor::Editor& editor,
                    gui::Window& window, editor::EditorContext& cx) {
    bool missing = false;
    commit(editor, window, cx, texts::current_texts<Catalogue>().ai_tool_step_page_template,
           [&](doc_format::DocumentState& s) {
               model::Document& d = s.layout;
               if (edit.page_template) {
                   const bool exists =
                       std::any_of(d.masters.begin(), d.masters.end(),
                                   [&](const model::Master& m) { return m.id == *edit.page_template; });
                   if (!exists) {
                       missing = true;
                       return EditResult{};
                   }
               }
               for (std::size_t index : edit.pages) {
                   if (index >= d.pages.size()) break;
                   model::Page& page = d.pages.make_mut(index);
                   page.master = edit.page_template;
                   page.hidden_master_items = {};
                   bool overridden = false;
                   for (const model::Item& item : *page.items) overridden = overridden || item.overrides;
                   if (overridden) {
                       for (model::Item& item : page.items.make_mut()) item.overrides.reset();
                   }
               }
               return EditResult{};
           });
    if (missing)
        return answer_failed(call, std::string(model::model_error_text(model::ModelError::NoSuchTemplate)));
    answer_text(call, "Applied.");
}

void answer_replaced(const shell::ai::PendingCall& call,
                     const std::expected<std::uint64_t, editor::find::ChangeAllFailure>& replaced) {
    if (replaced) return answer_text(call, fmt::format("Replaced {} matches.", *replaced));
    switch (replaced.error()) {
        case editor::find::ChangeAllFailure::pattern_not_valid:
            return answer_failed(call, std::string(texts::current_texts<Catalogue>().find_pattern_not_valid));
        case editor::find::ChangeAllFailure::too_large:
            return answer_failed(call, "The replacements would make the text too long for this document.");
        case editor::find::ChangeAllFailure::document_changed:
            return answer_failed(call, std::string(document_changed_message));
        case editor::find::ChangeAllFailure::stopped:  // an assistant's change has no stop
            return answer_failed(call, "The change was stopped; nothing was changed.");
    }
}

// A book takes a tenth of a second and more to change: the replacing runs off the main thread, and is
// committed only onto the stories it was made from.
void replace_text(const ReplaceEdit& edit, const shell::ai::PendingCall& call, editor::Editor& editor,
                  gui::Window& window, editor::EditorContext& cx) {
    auto job = editor::find::take_change_all_job(editor, edit.find, edit.replace, edit.options);
    if (!job) return answer_failed(call, std::string(document_changed_message));
    auto replacing =
        cx.app().background_spawn([job = *job] { return editor::find::change_all_stories(job); });
    editor::tasks::start_task(
        cx.app(), cx.weak_entity(), window.id(), std::move(replacing), editor::tasks::EveryOutcome{},
        [job = std::move(*job), call](editor::Editor& e, editor::find::ChangeAllResult changed,
                                      gui::Window* w, editor::EditorContext& ecx) {
            answer_replaced(
                call, editor::find::commit_change_all(
                          e, job, std::move(changed),
                          editor::EditLabel(step_label(texts::current_texts<Catalogue>().undo_change_all)),
                          *w, ecx));
        });
}

bool in_view(const EditRequest& request, const editor::Editor& editor) {
    const editor::DocumentTab* tab = editor.current();
    return request.serial && tab && tab->serial() == *request.serial;
}

}  // namespace

model::BlockList paragraphs_of_text(std::string_view text, const std::string& style) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    model::BlockList blocks;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        model::Para para;
        para.style = style;
        if (end > at) para.runs.push_back(model::Run{lines.substr(at, end - at), {}, {}, {}, {}});
        blocks.emplace_back(std::move(para));
        if (end == lines.size()) break;
        at = end + 1;
    }
    return blocks;
}

void run_edit_request(EditRequest request, editor::Editor& editor, gui::Window& window,
                      editor::EditorContext& cx) {
    shell::ai::PendingCall call = std::exchange(request.call, nullptr);
    if (!in_view(request, editor)) return answer_failed(call, std::string(document_changed_message));
    editor::DocumentTab& tab = *editor.current();
    // The text edits take the caret away, keeping it for Undo to put back.
    std::optional<editor::TextCaret> caret;
    if (std::holds_alternative<PlaceTextEdit>(request.args)) caret = std::exchange(tab.caret, std::nullopt);
    std::visit(
        [&](const auto& edit) {
            using T = std::decay_t<decltype(edit)>;
            if constexpr (std::is_same_v<T, PlaceTextEdit>) place_text(edit, call, caret, editor, window, cx);
            if constexpr (std::is_same_v<T, StyleEdit>) apply_style(edit, call, editor, window, cx);
            if constexpr (std::is_same_v<T, InsertPagesEdit>) insert_pages(edit, call, editor, window, cx);
            if constexpr (std::is_same_v<T, DeletePagesEdit>) delete_pages(edit, call, editor, window, cx);
            if constexpr (std::is_same_v<T, TemplateEdit>) apply_template(edit, call, editor, window, cx);
            if constexpr (std::is_same_v<T, ReplaceEdit>) replace_text(edit, call, editor, window, cx);
            if constexpr (std::is_same_v<T, ExportEdit>)
                start_ai_export(edit.preset, call, editor, window, cx);
        },
        request.args);
}

shell::ai::Change edit_change(EditArgs args, std::optional<std::uint32_t> serial,
                              gui::WeakEntity<editor::Editor> editor) {
    return [args = std::move(args), serial, editor = std::move(editor)](shell::ai::PendingCall call,
                                                                        gui::App& app) mutable {
        auto entity = editor.upgrade();
        if (!entity) return;  // the call's last hold goes with it: `cancelled`
        const gui::WindowId window = entity->read(app).window;
        EditRequest request{std::move(args), serial, std::move(call)};
        (void)app.update_window(window, [&](gui::Window& w, gui::App& in) {
            (void)editor::update_editor(editor, w, in,
                                        [&](editor::Editor& e, gui::Window& ww, editor::EditorContext& cx) {
                                            run_edit_request(std::move(request), e, ww, cx);
                                        });
        });
    };
}

}  // namespace quirel_app::ai
