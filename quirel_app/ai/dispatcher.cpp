#include "quirel_app/ai/dispatcher.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/json_write.hpp"
#include "base/try.hpp"
#include "doc_format/limits.hpp"
#include "gui_kit/root.hpp"
#include "layout/compose/frame_queries.hpp"
#include "layout/model/find_change.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_text.hpp"
#include "quirel_app/ai/ai_edits.hpp"
#include "quirel_app/ai/approval_texts.hpp"
#include "quirel_app/ai/document_replies.hpp"
#include "quirel_app/ai/read_replies.hpp"
#include "quirel_app/ai/tool_args.hpp"
#include "quirel_app/editor/canvas/committing_edits.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/story_change.hpp"
#include "shell/main_window.hpp"

namespace quirel_app::ai {

namespace {

namespace model = layout::model;
using ai_bridge::ToolError;
using ai_bridge::ToolErrorCode;
using ai_bridge::ToolOutput;
using base::json::Value;
using shell::ai::CallOutcome;

template <typename T>
using Checked = std::expected<T, ToolError>;

constexpr std::string_view document_moved_message =
    "The document in view changed while the matches were counted; nothing was changed.";

CallOutcome refused(ToolError error) {
    return CallOutcome{CallOutcome::Done{std::unexpected(std::move(error))}};
}

ToolError invalid(std::string_view reason) {
    return {ToolErrorCode::invalid_arguments, fmt::format("The arguments do not fit this tool: {}.", reason)};
}

ToolError not_found(std::string message) {
    return {ToolErrorCode::not_found, std::move(message)};
}

// A reply the relay can carry, or `too_large`.
CallOutcome reply(std::string text, Value data) {
    std::string written;
    base::json::write_compact(data, written);
    if (written.size() + text.size() > most_reply_bytes - 4096) {
        return refused(
            {ToolErrorCode::too_large, "The answer is too large; ask for one page or one story at a time."});
    }
    return CallOutcome{CallOutcome::Done{ToolOutput{std::move(text), std::move(data), std::nullopt}}};
}

std::string plural(std::size_t n, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

Checked<std::size_t> page_index(const model::Document& d, std::uint64_t page) {
    if (page >= d.pages.size()) {
        return std::unexpected(not_found(fmt::format("There is no page {}; the document has {}.", page,
                                                     plural(d.pages.size(), "page", "pages"))));
    }
    return static_cast<std::size_t>(page);
}

Checked<std::vector<std::size_t>> page_indices(const model::Document& d,
                                               const std::vector<std::uint64_t>& pages) {
    std::vector<std::size_t> out;
    out.reserve(pages.size());
    for (std::uint64_t page : pages) {
        BASE_TRY_INTO(index, page_index(d, page));
        out.push_back(*index);
    }
    return out;
}

Checked<const model::Story*> story_of(const model::StoryList& stories, std::uint64_t id) {
    for (const base::Cow<model::Story>& story : stories)
        if (story->id == id) return &*story;
    return std::unexpected(not_found(fmt::format("There is no story {}.", id)));
}

Checked<const model::ParagraphStyle*> paragraph_style(const model::Document& d, const std::string& id) {
    for (const model::ParagraphStyle& style : d.styles.sheet.paragraph_styles) {
        if (style.id == id) return &style;
    }
    return std::unexpected(not_found(fmt::format("There is no paragraph style \"{}\".", id)));
}

Checked<const model::Master*> page_template(const model::Document& d, std::uint64_t id) {
    for (const model::Master& master : d.masters) {
        if (master.id == id) return &master;
    }
    return std::unexpected(not_found(fmt::format("There is no page template {}.", id)));
}

// What the dispatcher reads of the editor for one call.
struct InView {
    editor::Editor& editor;
    editor::DocumentTab& tab;
    const model::Document& document;
    gui::WeakEntity<editor::Editor> handle;
};

CallOutcome ask(ApprovalTexts texts, EditArgs args, const InView& view) {
    shell::ai::ApprovalRequest request{std::move(texts.summary), std::move(texts.changes),
                                       std::move(texts.preview), view.tab.session.display_name,
                                       !std::holds_alternative<ExportEdit>(args)};
    return CallOutcome{
        CallOutcome::Ask{std::move(request), edit_change(std::move(args), view.tab.serial(), view.handle)}};
}

std::vector<model::Id> overset_of(editor::DocumentTab& tab) {
    const editor::StepLayout& layout = editor::finished_layout(tab);
    return layout.composition ? layout::compose::overset_stories(*layout.composition)
                              : std::vector<model::Id>{};
}

CallOutcome list_frames(const PageArgs& args, const InView& view) {
    std::vector<std::uint64_t> pages;
    if (args.page) {
        auto page = page_index(view.document, *args.page);
        if (!page) return refused(std::move(page.error()));
        pages.push_back(*page);
    } else {
        pages = all_page_indices(view.document.pages.size());
    }
    const editor::StepLayout& layout = editor::finished_layout(view.tab);
    static const std::vector<layout::compose::ComposedStory> none;
    Value data = frames_json(view.document, layout.composition ? *layout.composition : none, pages);
    const std::size_t count = data.find("frames")->size();
    const std::string where = args.page ? fmt::format("on page {}", *args.page)
                                        : fmt::format("on {}", plural(pages.size(), "page", "pages"));
    return reply(fmt::format("{} {}.", plural(count, "frame", "frames"), where), std::move(data));
}

CallOutcome get_story_text(const StoryArgs& args, const model::StoryList& stories) {
    auto story = story_of(stories, args.story);
    if (!story) return refused(std::move(story.error()));
    const auto& blocks = (*story)->blocks;
    Value data = Value::object(3);
    data.insert("story", (*story)->id);
    data.insert("blocks", story_blocks_json(blocks));
    data.insert("text", first_chars(model::story_text_lines(blocks), most_story_text_chars));
    std::string text = fmt::format("Story {} has {}.", args.story, plural(blocks.size(), "block", "blocks"));
    if (blocks.size() > most_story_blocks)
        text += fmt::format(" The first {} are listed.", most_story_blocks);
    return reply(std::move(text), std::move(data));
}

CallOutcome list_stories(const model::StoryList& stories, std::span<const model::Id> overset) {
    Value data = Value::object(1);
    data.insert("stories", stories_json(stories, overset));
    const std::size_t count = stories.size();
    std::string text =
        fmt::format("{}, {} with text that does not fit.", plural(count, "story", "stories"), overset.size());
    if (count > most_stories) text += fmt::format(" The first {} are listed.", most_stories);
    return reply(std::move(text), std::move(data));
}

CallOutcome list_styles(const InView& view) {
    Value data = Value::object(2);
    data.insert("paragraph_styles", paragraph_styles_json(view.document.styles));
    data.insert("character_styles", character_styles_json(view.document.styles));
    return reply(fmt::format("{} and {}.",
                             plural(view.document.styles.sheet.paragraph_styles.size(), "paragraph style",
                                    "paragraph styles"),
                             plural(view.document.styles.sheet.character_styles.size(), "character style",
                                    "character styles")),
                 std::move(data));
}

CallOutcome spelling_reply(const std::vector<layout::compose::SpellingIssue>& findings) {
    Value data = Value::object(1);
    data.insert("findings", spelling_findings_json(findings));
    return reply(fmt::format("{} the spell checker does not know.", plural(findings.size(), "word", "words")),
                 std::move(data));
}

CallOutcome list_pages(const InView& view) {
    return reply(fmt::format("{} and {}.", plural(view.document.pages.size(), "page", "pages"),
                             plural(view.document.masters.size(), "page template", "page templates")),
                 pages_json(view.document));
}

CallOutcome place_text(const PlaceTextArgs& args, const InView& view) {
    const model::Item* item = editor::find_document_item(view.document, args.frame);
    const model::TextFrame* frame = item ? model::as_text_frame(*item) : nullptr;
    if (!frame) return refused(not_found(fmt::format("There is no text frame {}.", args.frame)));
    auto story = story_of(view.document.stories, frame->story);
    if (!story) return refused(std::move(story.error()));
    auto style = paragraph_style(view.document, args.style);
    if (!style) return refused(std::move(style.error()));
    model::BlockList blocks = paragraphs_of_text(args.text, args.style);
    const bool append = args.mode == PlaceMode::append;
    const std::size_t kept = doc_format::block_count(view.document) - (append ? 0 : (*story)->blocks.size());
    if (kept + blocks.size() > doc_format::max_blocks)
        return refused({ToolErrorCode::too_large, "The text is too long for this document."});
    return ask(place_text_texts(args, **style, blocks.size(), **story),
               PlaceTextEdit{args.text, args.style, (*story)->id, append}, view);
}

CallOutcome apply_paragraph_style(const StyleArgs& args, const InView& view) {
    auto story = story_of(view.document.stories, args.story);
    if (!story) return refused(std::move(story.error()));
    auto style = paragraph_style(view.document, args.style);
    if (!style) return refused(std::move(style.error()));
    const std::size_t count = (*story)->blocks.size();
    if (count == 0) return refused(not_found(fmt::format("Story {} has no paragraphs.", args.story)));
    const std::uint64_t last = args.last.value_or(count - 1);
    if (args.first > last) return refused(invalid("first comes after last"));
    if (last >= count) {
        return refused(not_found(fmt::format("There is no paragraph {}; story {} has {}.", last, args.story,
                                             plural(count, "paragraph", "paragraphs"))));
    }
    return ask(style_texts(args.story, args.first, last, **style),
               StyleEdit{args.style, args.story, args.first, last}, view);
}

CallOutcome insert_pages(const InsertPagesArgs& args, const InView& view) {
    std::optional<std::size_t> after;
    std::optional<model::Id> chosen;
    if (args.after) {
        auto page = page_index(view.document, *args.after);
        if (!page) return refused(std::move(page.error()));
        after = *page;
        chosen = view.document.pages[*page].master;
    }
    const model::Master* master = nullptr;
    if (args.page_template) {
        auto found = page_template(view.document, *args.page_template);
        if (!found) return refused(std::move(found.error()));
        master = *found;
        chosen = master->id;
    } else if (chosen) {
        auto found = page_template(view.document, *chosen);
        master = found ? *found : nullptr;
        if (!master) chosen.reset();
    }
    return ask(insert_pages_texts(view.document, after, args.count, master),
               InsertPagesEdit{after, args.count, chosen}, view);
}

CallOutcome delete_pages(const PagesArgs& args, const InView& view) {
    auto pages = page_indices(view.document, args.pages);
    if (!pages) return refused(std::move(pages.error()));
    // The texts first: the edit takes the list.
    ApprovalTexts texts = delete_pages_texts(view.document, *pages);
    return ask(std::move(texts), DeletePagesEdit{std::move(*pages)}, view);
}

CallOutcome apply_template(const TemplateArgs& args, const InView& view) {
    auto pages = page_indices(view.document, args.pages);
    if (!pages) return refused(std::move(pages.error()));
    const model::Master* master = nullptr;
    if (args.page_template) {
        auto found = page_template(view.document, *args.page_template);
        if (!found) return refused(std::move(found.error()));
        master = *found;
    }
    ApprovalTexts texts = template_texts(view.document, *pages, master);
    return ask(std::move(texts),
               TemplateEdit{master ? std::optional(master->id) : std::nullopt, std::move(*pages)}, view);
}

model::FindOptions find_options(const ReplaceArgs& args) {
    return {args.case_sensitive, args.whole_word, args.pattern};
}

CallOutcome replace_text(const ReplaceArgs& args, const InView& view,
                         std::optional<Checked<model::ReplacementSize>> counted) {
    const model::FindOptions options = find_options(args);
    if (!counted)
        counted =
            count_replacements({view.tab.serial(), view.document.stories, args.find, args.replace, options});
    if (!*counted) return refused(std::move(counted->error()));
    const model::ReplacementSize& size = **counted;
    if (size.matches == 0) return CallOutcome{CallOutcome::Done{editor::canvas_edit::no_match_reply()}};
    // Past these the document would no longer open, or the change alone would hold the window for
    // seconds and take gigabytes: no call adds more text than place_text may place.
    if (doc_format::block_count(view.document) + size.new_paragraphs > doc_format::max_blocks ||
        size.added_chars > static_cast<std::int64_t>(most_text_chars))
        return refused(
            {ToolErrorCode::too_large, "The replacements would make the text too long for this document."});
    return ask(replace_texts(args, size.matches), ReplaceEdit{args.find, args.replace, options}, view);
}

CallOutcome app_status(gui::App& app) {
    auto window = find_ai_window(app);
    Value data = Value::object(3);
    if (!window) {
        data.insert("documents", 0);
        data.insert("current", Value());
        data.insert("document", Value());
        return reply("No document is open in the app.", std::move(data));
    }
    return window->editor.update(app, [&](editor::Editor& e, editor::EditorContext&) {
        data.insert("documents", static_cast<std::uint64_t>(e.tabs.size()));
        editor::DocumentTab* tab = e.current();
        const doc_format::DocumentState* state = editor::current_step_document(e);
        if (!tab || !state) {
            data.insert("current", Value());
            data.insert("document", Value());
            return reply("No document is open in the app.", std::move(data));
        }
        const std::vector<model::Id> overset = overset_of(*tab);
        data.insert("current", static_cast<std::uint64_t>(*e.current_tab));
        const editor::print_check::Findings findings = editor::print_check::print_check_findings(e, app);
        data.insert("document",
                    document_status_json(
                        tab->session.display_name, state->layout, overset,
                        findings ? std::span(*findings) : std::span<const editor::print_check::Finding>()));
        return reply(fmt::format("\"{}\" is in view: {}, {}.", tab->session.display_name,
                                 plural(state->layout.pages.size(), "page", "pages"),
                                 plural(state->layout.stories.size(), "story", "stories")),
                     std::move(data));
    });
}

CallOutcome on_document(const ToolArgs& args, const InView& view,
                        std::optional<Checked<model::ReplacementSize>> counted) {
    return std::visit(
        [&](const auto& a) -> CallOutcome {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, PageArgs>) return list_frames(a, view);
            if constexpr (std::is_same_v<T, StoryArgs>) return get_story_text(a, view.document.stories);
            if constexpr (std::is_same_v<T, PlaceTextArgs>) return place_text(a, view);
            if constexpr (std::is_same_v<T, StyleArgs>) return apply_paragraph_style(a, view);
            if constexpr (std::is_same_v<T, InsertPagesArgs>) return insert_pages(a, view);
            if constexpr (std::is_same_v<T, PagesArgs>) return delete_pages(a, view);
            if constexpr (std::is_same_v<T, TemplateArgs>) return apply_template(a, view);
            if constexpr (std::is_same_v<T, ReplaceArgs>) return replace_text(a, view, std::move(counted));
            if constexpr (std::is_same_v<T, ExportArgs>)
                return ask(export_texts(a.preset), ExportEdit{a.preset, view.editor.window}, view);
            return refused({ToolErrorCode::unknown_tool, "There is no tool of that name."});
        },
        args);
}

}  // namespace

std::expected<AiWindow, ToolError> find_ai_window(gui::App& app) {
    const auto window = shell::main_window(app);
    auto editor = editor::active_editor(app);
    if (!window || !app.window(*window) || !editor || editor->read(app).window != *window)
        return std::unexpected(ToolError{ToolErrorCode::no_document, "The app's window is not open."});
    return AiWindow{*window, std::move(*editor)};
}

bool ai_window_busy(gui::App& app) {
    auto window = find_ai_window(app);
    return window && gui_kit::open_dialog_count(app, window->window) > 0;
}

std::expected<model::ReplacementSize, ToolError> count_replacements(const ReplaceCount& job) {
    const auto deadline = std::chrono::steady_clock::now() + replace_search_budget;
    auto counted = model::measure_replacement(job.stories, job.find, job.replace, job.options,
                                              replace_search_limits, deadline);
    if (!counted) return std::unexpected(invalid(counted.error().to_string()));
    return *counted;
}

std::optional<ReplaceCount> replace_count_job(const shell::ai::ToolRequest& request, gui::App& app) {
    if (!request.tool || request.tool->name != "replace_text") return std::nullopt;
    auto args = read_tool_args(request.tool->name, request.arguments);
    const auto* replace = args ? std::get_if<ReplaceArgs>(&*args) : nullptr;
    if (replace == nullptr) return std::nullopt;
    auto window = find_ai_window(app);
    if (!window) return std::nullopt;
    const editor::Editor& e = window->editor.read(app);
    const doc_format::DocumentState* state = editor::current_step_document(e);
    if (!state) return std::nullopt;
    return ReplaceCount{e.current()->serial(), state->layout.stories, replace->find, replace->replace,
                        find_options(*replace)};
}

// Whether the count describes the document in view: the same tab, its stories as they were counted.
bool counted_in_view(const ReplaceCount& job, gui::App& app) {
    auto window = find_ai_window(app);
    if (!window) return false;
    const editor::Editor& e = window->editor.read(app);
    const editor::DocumentTab* tab = e.current();
    const doc_format::DocumentState* state = editor::current_step_document(e);
    return tab && state && tab->serial() == job.serial &&
           editor::same_stories(state->layout.stories, job.stories);
}

CallOutcome dispatch_ai_tool(const shell::ai::ToolRequest& request, gui::App& app,
                             std::optional<std::expected<model::ReplacementSize, ToolError>> counted) {
    const std::string_view name = request.tool ? request.tool->name : std::string_view();
    auto args = read_tool_args(name, request.arguments);
    if (!args) return refused(invalid(args.error()));
    if (name == "app_status") return app_status(app);
    auto window = find_ai_window(app);
    if (!window) return refused(std::move(window.error()));
    const gui::WeakEntity<editor::Editor> handle = window->editor.downgrade();
    return window->editor.update(app, [&](editor::Editor& e, editor::EditorContext&) -> CallOutcome {
        editor::DocumentTab* tab = e.current();
        const doc_format::DocumentState* state = editor::current_step_document(e);
        if (!tab || !state) return refused({ToolErrorCode::no_document, "No document is open in the app."});
        const InView view{e, *tab, state->layout, handle};
        if (name == "list_pages") return list_pages(view);
        if (name == "list_stories") return list_stories(view.document.stories, overset_of(view.tab));
        if (name == "list_styles") return list_styles(view);
        if (name == "check_spelling")
            return spelling_reply(editor::spelling::spelling_words_for_ai(view.editor)
                                      .value_or(std::vector<layout::compose::SpellingIssue>{}));
        return on_document(*args, view, std::move(counted));
    });
}

namespace {

std::optional<editor::spelling::AiSpellingJob> spelling_job(const shell::ai::ToolRequest& request,
                                                            gui::App& app) {
    if (!request.tool || request.tool->name != "check_spelling") return std::nullopt;
    if (!read_tool_args(request.tool->name, request.arguments)) return std::nullopt;
    auto window = find_ai_window(app);
    if (!window) return std::nullopt;
    return window->editor.update(
        app, [](editor::Editor& e, editor::EditorContext&) { return editor::spelling::ai_spelling_job(e); });
}

// A read whose answer takes long in a book (the whole text of its stories), from what it reads, taken
// when the call arrives: the stories, shared with the document.
struct TextRead {
    ToolArgs args;
    model::StoryList stories;
    std::vector<model::Id> overset;
};

std::optional<TextRead> text_read(const shell::ai::ToolRequest& request, gui::App& app) {
    const std::string_view name = request.tool ? request.tool->name : std::string_view();
    if (name != "get_story_text" && name != "list_stories") return std::nullopt;
    auto args = read_tool_args(name, request.arguments);
    if (!args) return std::nullopt;
    auto window = find_ai_window(app);
    if (!window) return std::nullopt;
    return window->editor.update(
        app, [&](editor::Editor& e, editor::EditorContext&) -> std::optional<TextRead> {
            editor::DocumentTab* tab = e.current();
            const doc_format::DocumentState* state = editor::current_step_document(e);
            if (!tab || !state) return std::nullopt;
            const bool stories = std::holds_alternative<NoArgs>(*args);
            return TextRead{std::move(*args), state->layout.stories,
                            stories ? overset_of(*tab) : std::vector<model::Id>{}};
        });
}

// Holds the mark while the check runs, and takes it away however the call ends.
class SpellCheckMark {
  public:
    explicit SpellCheckMark(std::shared_ptr<ToolsAtWork> at_work) : at_work_(std::move(at_work)) {
        at_work_->spell_check = true;
    }
    SpellCheckMark(const SpellCheckMark&) = delete;
    SpellCheckMark& operator=(const SpellCheckMark&) = delete;
    ~SpellCheckMark() { at_work_->spell_check = false; }

  private:
    std::shared_ptr<ToolsAtWork> at_work_;
};

CallOutcome answer_text_read(const TextRead& read) {
    if (const auto* story = std::get_if<StoryArgs>(&read.args)) return get_story_text(*story, read.stories);
    return list_stories(read.stories, read.overset);
}

}  // namespace

gui::Task<CallOutcome> run_ai_tool(shell::ai::ToolRequest request, gui::App& app,
                                   std::shared_ptr<ToolsAtWork> at_work) {
    // A book's text takes tens of milliseconds to gather: the window keeps drawing meanwhile.
    if (auto read = text_read(request, app)) {
        gui::Task<CallOutcome> answering =
            app.background_spawn([read = std::move(*read)] { return answer_text_read(read); });
        co_return co_await answering;
    }
    // The suggestions for a book's words take seconds: they are looked up off the main thread, in a
    // copy of the document.
    if (auto job = spelling_job(request, app)) {
        if (at_work->spell_check)
            co_return refused(
                {ToolErrorCode::busy, "Another spell check is running; ask again once it has answered."});
        const SpellCheckMark mark(at_work);
        gui::Task<std::vector<layout::compose::SpellingIssue>> checking = app.background_spawn(
            [job = std::move(*job)] { return editor::spelling::ai_spelling_findings(job); });
        auto findings = co_await checking;
        co_return spelling_reply(findings);
    }
    // The search behind a replacement may take long: it runs off the main thread, on a copy of
    // the stories, so that the window keeps drawing.
    // The user may switch tab or type meanwhile: the count is made again on what is in view, once.
    for (int counts = 1; auto job = replace_count_job(request, app); ++counts) {
        gui::Task<std::expected<model::ReplacementSize, ToolError>> counting =
            app.background_spawn([job = *job] { return count_replacements(job); });
        auto counted = co_await counting;
        if (counted_in_view(*job, app)) co_return dispatch_ai_tool(request, app, std::move(counted));
        if (counts == 2) co_return refused({ToolErrorCode::busy, std::string(document_moved_message)});
    }
    co_return dispatch_ai_tool(request, app);
}

}  // namespace quirel_app::ai
