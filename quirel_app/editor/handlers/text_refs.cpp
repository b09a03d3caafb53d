#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/utf8.hpp"
#include "gui_kit/root.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/compose/word_chars.hpp"
#include "layout/model/style_resolve.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/handlers/text_sheets.hpp"
#include "quirel_app/editor/sheets/link_swatch_edits.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "texts/catalogue.hpp"
#include "ui/toast.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

const texts::Catalogue& catalogue() {
    return texts::current_texts<texts::Catalogue>();
}

// The text without the characters that stand in for inline objects.
std::string without_objects(std::string text) {
    for (std::size_t at; (at = text.find(model::kObjectReplacement)) != std::string::npos;)
        text.erase(at, model::kObjectReplacement.size());
    return text;
}

bool has_white_space(std::string_view text) {
    for (std::size_t at = 0; at < text.size();)
        if (layout::compose::is_white_space_char(base::utf8::next(text, at))) return true;
    return false;
}

std::optional<std::uint64_t> page_number(std::string_view t) {
    std::string_view digits = t.starts_with('+') ? t.substr(1) : t;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The link of the run that holds the offset; an offset at a run's end belongs to the next run.
std::optional<model::Link> link_at(const model::Para& para, std::size_t offset) {
    std::size_t start = 0;
    for (const model::Run& run : para.runs) {
        const std::size_t end = start + run.length();
        if (offset >= start && offset < end)
            return run.link ? std::optional<model::Link>(*run.link) : std::nullopt;
        start = end;
    }
    return std::nullopt;
}

std::string link_entry_text(const std::optional<model::Link>& link) {
    if (!link) return {};
    if (const auto* page = std::get_if<model::PageLink>(&*link)) return std::to_string(page->index + 1);
    const std::string& url = std::get<model::UrlLink>(*link).url;
    return url.size() >= 7 && url.starts_with("mailto:") ? url.substr(7) : url;
}

void toast(std::string_view text, gui::App& app, bool sticky = false) {
    ui::show_toast({.message = std::string(text), .sticky = sticky}, app);
}

bool has_caret(const Editor& editor) {
    return document_open(editor) && editor.current()->caret.has_value();
}

}  // namespace

namespace sheets {

std::optional<model::Link> link_from_entry(std::string_view typed, std::size_t page_count) {
    const std::string_view t = ui::trim_unicode_space(typed);
    if (t.empty() || t.size() > 2000 || has_white_space(t)) return std::nullopt;
    if (const auto page = page_number(t)) {
        if (*page >= 1 && *page <= page_count) return model::PageLink{*page - 1};
        return std::nullopt;
    }
    std::string lower(t);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.starts_with("mailto:")) {
        if (t.substr(7).find('@') == std::string_view::npos) return std::nullopt;
        return model::UrlLink{std::string(t)};
    }
    if (lower.starts_with("https://") || lower.starts_with("http://")) {
        if (t.substr(t.find("://") + 3).find('.') == std::string_view::npos) return std::nullopt;
        return model::UrlLink{std::string(t)};
    }
    if (t.find("://") != std::string_view::npos || t.starts_with("javascript:") || t.starts_with("file:"))
        return std::nullopt;
    if (const std::size_t at = t.find('@'); at != std::string_view::npos) {
        if (at == 0 || t.substr(at + 1).find('.') == std::string_view::npos) return std::nullopt;
        return model::UrlLink{"mailto:" + std::string(t)};
    }
    if (t.find('.') == std::string_view::npos) return std::nullopt;
    return model::UrlLink{"https://" + std::string(t)};
}

void apply_link_sheet(LinkSheet& sheet, gui::Window& window, gui::Context<LinkSheet>& cx) {
    gui::App& app = cx.app();
    const std::optional<model::Link> link =
        link_from_entry(sheet.address_input.read(app).text(), sheet.page_count);
    if (!link) {
        window.focus(sheet.address_input.read(app).focus);
        sheet.invalid = true;
        cx.notify();
        return;
    }
    if (gui_kit::root_of(app, window.id())) gui_kit::close_top_dialog(window, app);
    defer_on_editor(sheet.editor, window.id(), app,
                    [link](Editor& e, gui::Window& w, EditorContext& ecx) { apply_link(e, link, w, ecx); });
}

}  // namespace sheets

void on_insert_link(Editor& editor, const quirel::InsertLink&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const model::Document& document = current_step_document(editor)->layout;
    const std::optional<TextCaret>& caret = editor.current()->caret;
    std::optional<model::Link> initial;
    if (!caret) {
        const std::vector<model::Item> selected = selected_objects(editor);
        if (selected.empty()) return toast(catalogue().textcmd_link_needs_selection, cx.app(), true);
        for (const model::Item& item : selected)
            if (item.link) {
                initial = item.link;
                break;
            }
    } else {
        if (caret->anchor == caret->head)
            return toast(catalogue().textcmd_link_needs_selection, cx.app(), true);
        const model::TextPos start = text::ordered_range(*caret).first;
        if (const model::Story* story = model::find_story(document, caret->story);
            story && start.paragraph < story->blocks.size())
            if (const auto* para = std::get_if<model::Para>(&story->blocks[start.paragraph]))
                initial = link_at(*para, start.offset);
    }
    sheets::LinkSheet sheet;
    sheet.editor = cx.weak_entity();
    sheet.address_input = new_text_input(cx.app(), false, link_entry_text(initial));
    sheet.page_count = document.pages.size();
    window.focus(sheet.address_input.read(cx.app()).focus);
    open_sheet(editor, std::move(sheet), sheets::link_sheet_width, window, cx,
               [](sheets::LinkSheet& s, gui::Context<sheets::LinkSheet>& scx) {
                   s.input_subscription = redraw_on_input(s.address_input, scx);
               });
}

void on_insert_anchor(Editor& editor, const quirel::InsertAnchor&, gui::Window& window, EditorContext& cx) {
    if (!has_caret(editor)) return toast(catalogue().click_into_text_first, cx.app());
    refs::AnchorSheet sheet;
    sheet.editor = cx.weak_entity();
    sheet.name_input = new_text_input(cx.app(), false, "");
    window.focus(sheet.name_input.read(cx.app()).focus);
    open_sheet(editor, std::move(sheet), refs::anchor_sheet_width, window, cx);
}

namespace refs {

std::vector<ReferenceTarget> cross_ref_targets(const model::Document& document) {
    std::vector<ReferenceTarget> anchors;
    std::vector<ReferenceTarget> headings;
    std::unordered_set<std::string> anchor_names;
    std::unordered_set<std::string> heading_keys;
    for (const auto& story : document.stories) {
        for (const model::Block& block : story->blocks) {
            const auto* para = std::get_if<model::Para>(&block);
            if (!para) continue;
            const std::string joined = without_objects(model::paragraph_text(*para));
            const std::string text(ui::trim_unicode_space(joined));
            for (const model::Run& run : para->runs) {
                const auto* anchor = run.special ? std::get_if<model::Anchor>(&*run.special) : nullptr;
                if (anchor && anchor_names.insert(anchor->name).second)
                    anchors.push_back(
                        {ReferenceTarget::Kind::Anchor, anchor->name, anchor->name + ": " + text});
            }
            if (text.empty() || !model::resolve_style(document.styles, *para).has_toc_level) continue;
            std::string key = sheets::first_chars(text, 200);
            if (heading_keys.insert(key).second)
                headings.push_back({ReferenceTarget::Kind::Heading, std::move(key), text});
        }
    }
    anchors.insert(anchors.end(), std::make_move_iterator(headings.begin()),
                   std::make_move_iterator(headings.end()));
    return anchors;
}

}  // namespace refs

void on_insert_cross_ref(Editor& editor, const quirel::InsertCrossRef&, gui::Window& window,
                         EditorContext& cx) {
    if (!has_caret(editor)) return toast(catalogue().click_into_text_first, cx.app());
    refs::CrossRefSheet sheet;
    sheet.targets = refs::cross_ref_targets(current_step_document(editor)->layout);
    if (sheet.targets.empty()) return toast(catalogue().textcmd_no_reference_targets, cx.app());
    sheet.editor = cx.weak_entity();
    open_sheet(editor, std::move(sheet), refs::cross_ref_sheet_width, window, cx);
}

void on_insert_index_entry(Editor& editor, const quirel::InsertIndexEntry&, gui::Window& window,
                           EditorContext& cx) {
    if (!has_caret(editor)) return toast(catalogue().click_into_text_first, cx.app());
    const TextCaret& caret = *editor.current()->caret;
    std::string term;
    if (const model::Story* story = model::find_story(view_document(editor)->layout, caret.story);
        story && caret.anchor != caret.head) {
        const auto [start, end] = text::ordered_range(caret);
        // An inline picture's stand-in character is no part of a word.
        const std::string selected =
            without_objects(layout::compose::story_range_text(story->blocks, start, end));
        term = sheets::first_chars(ui::trim_unicode_space(selected), 200);
    }
    index::IndexSheet sheet;
    sheet.editor = cx.weak_entity();
    sheet.term_input = new_text_input(cx.app(), false, std::move(term));
    window.focus(sheet.term_input.read(cx.app()).focus);
    open_sheet(editor, std::move(sheet), index::index_sheet_width, window, cx);
}

namespace extras {

std::vector<TocLevelRow> toc_level_rows(const model::Document& document) {
    std::vector<TocLevelRow> rows;
    for (const model::ParagraphStyle& style : document.styles.sheet.paragraph_styles) {
        if (style.id == "toc1" || style.id == "toc2" || style.id == "toc3" || style.id == "toc-title")
            continue;
        model::Para probe;
        probe.style = style.id;
        const model::ResolvedParagraph resolved = model::resolve_style(document.styles, probe);
        rows.push_back({style.id, style.name, resolved.has_toc_level ? resolved.toc_level : std::uint8_t{0}});
    }
    return rows;
}

}  // namespace extras

void on_insert_toc(Editor& editor, const quirel::InsertToc&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const model::Document& document = current_step_document(editor)->layout;
    extras::TocSheet sheet;
    sheet.rows = extras::toc_level_rows(document);
    sheet.editor = cx.weak_entity();
    sheet.heading_input = new_text_input(cx.app(), false, std::string(catalogue().textcmd_contents_heading));
    sheet.update = layout::compose::find_toc_story(document.stories.to_vector()).has_value();
    open_sheet(editor, std::move(sheet), extras::toc_sheet_width, window, cx);
}

}  // namespace quirel_app::editor
