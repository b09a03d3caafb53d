#include "quirel_app/editor/extras/data_merge.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "layout/compose/heading_text.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/pages.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/extras/collections.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {
namespace {

using layout::compose::trim_white_space;
using layout::model::Document;
using layout::model::Id;
using layout::model::Para;

constexpr std::string_view kObject = "\xEF\xBF\xBC";

struct Replacement {
    std::size_t start = 0;
    std::size_t end = 0;
    const std::string* value = nullptr;
};

const MergeField* field_named(std::span<const MergeField> fields, std::string_view name) {
    for (const MergeField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<Replacement> find_placeholders(std::string_view text, std::span<const MergeField> fields) {
    std::vector<Replacement> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t guillemet = text.find("\xC2\xAB", pos);
        const std::size_t angle = text.find("<<", pos);
        if (guillemet == std::string_view::npos && angle == std::string_view::npos) break;
        // An opening marker only pairs with its own closing marker.
        const bool is_guillemet = guillemet < angle;
        const std::size_t opening = is_guillemet ? guillemet : angle;
        const std::string_view close = is_guillemet ? "\xC2\xBB" : ">>";
        const std::size_t inner = opening + 2;
        const std::size_t closing = text.find(close, inner);
        pos = inner;
        if (closing == std::string_view::npos) continue;
        const std::string_view name = text.substr(inner, closing - inner);
        if (name.find('\n') != std::string_view::npos || name.find(kObject) != std::string_view::npos)
            continue;
        const MergeField* field = field_named(fields, trim_white_space(name));
        if (!field) continue;
        out.push_back({opening, closing + 2, &field->value});
        pos = closing + 2;
    }
    return out;
}

void apply_replacement(Para& para, const Replacement& r) {
    std::size_t offset = 0;
    bool inserted = false;
    for (layout::model::Run& run : para.runs) {
        const std::size_t length = run.length();
        const std::size_t start = offset;
        offset += length;
        if (run.is_object()) continue;
        const std::size_t from = std::max(r.start, start);
        const std::size_t to = std::min(r.end, start + length);
        if (from >= to) continue;
        run.text.erase(from - start, to - from);
        if (!inserted && r.start >= start) {
            run.text.insert(r.start - start, *r.value);
            inserted = true;
        }
    }
}

// The stories of the text frames among the items, groups searched, each once, in order.
std::vector<Id> frame_stories(const std::vector<layout::model::Item>& items) {
    std::vector<Id> out;
    std::unordered_set<Id> seen;
    for (const layout::model::Item& top : items)
        layout::model::visit_objects(top, [&](const layout::model::Item& item) {
            if (const auto* frame = layout::model::as_text_frame(item))
                if (seen.insert(frame->story).second) out.push_back(frame->story);
        });
    return out;
}

void fill_story(layout::model::Story& story, std::span<const MergeField> fields) {
    for (layout::model::Block& block : story.blocks.make_mut_all()) {
        if (auto* para = std::get_if<Para>(&block)) {
            fill_merge_paragraph(*para, fields);
        } else if (auto* table = std::get_if<layout::model::Table>(&block)) {
            for (layout::model::Cell& cell : table->cells)
                for (Para& p : cell.paragraphs) fill_merge_paragraph(p, fields);
        }
    }
}

// The copied page's stories were just appended to the document's, so they are looked for from the back.
layout::model::Story* find_copied_story(Document& document, Id id) {
    for (std::size_t i = document.stories.size(); i-- > 0;)
        if (document.stories[i]->id == id) return &document.stories.make_mut(i).make_mut();
    return nullptr;
}

const texts::Catalogue& catalogue() {
    return texts::current_texts<texts::Catalogue>();
}

}  // namespace

std::vector<std::size_t> merge_records(const MergeTable& table) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 1; r < table.size(); ++r)
        if (std::ranges::any_of(table[r], [](const std::string& c) { return !trim_white_space(c).empty(); }))
            rows.push_back(r);
    return rows;
}

std::vector<MergeField> merge_fields(const MergeTable& table, std::size_t record) {
    std::vector<MergeField> fields;
    if (table.empty() || record >= table.size()) return fields;
    MergePairs pairs(table[0], table[record]);
    while (std::optional<MergePair> pair = next_merge_pair(pairs)) fields.push_back(std::move(*pair));
    return fields;
}

bool fill_merge_paragraph(Para& para, std::span<const MergeField> fields) {
    const std::vector<Replacement> found = find_placeholders(layout::model::paragraph_text(para), fields);
    if (found.empty()) return false;
    const std::optional<layout::model::Run> first =
        para.runs.empty() ? std::nullopt : std::optional(para.runs.front());
    for (auto it = found.rbegin(); it != found.rend(); ++it) apply_replacement(para, *it);
    layout::model::normalize_runs(para);
    // An emptied paragraph keeps the first run's character style.
    if (para.runs.empty() && first) {
        para.runs.push_back(*first);
        para.runs.back().text.clear();
    }
    return true;
}

MergeResult merge_pages(Document& document, std::size_t page, const MergeTable& table, bool keep) {
    const std::vector<std::size_t> records =
        table.size() < 2 ? std::vector<std::size_t>{} : merge_records(table);
    if (records.empty() || page >= document.pages.size()) return {MergeOutcome::NoRows, 0};
    if (document.pages.size() + records.size() > layout::model::kPageLimit) return {MergeOutcome::TooMany, 0};
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const auto copy = layout::model::duplicate_page(document, page);
        if (!copy) return {MergeOutcome::TooMany, 0};
        const std::vector<MergeField> fields = merge_fields(table, *it);
        for (Id id : frame_stories(document.pages[*copy].items.get()))
            if (layout::model::Story* story = find_copied_story(document, id)) fill_story(*story, fields);
    }
    if (!keep) {
        const std::size_t doomed[] = {page};
        (void)layout::model::delete_pages(document, doomed);
    }
    return {MergeOutcome::Made, records.size()};
}

void run_data_merge(Editor& editor, std::shared_ptr<const MergeTable> table, bool keep, gui::Window& window,
                    EditorContext& cx) {
    DocumentTab* tab = editor.current();
    MergeResult result;
    if (tab && table) {
        const std::size_t page = tab->current_page;
        object_edit(editor, window, cx, &texts::UndoTexts::undo_pages_merge,
                    [&](doc_format::DocumentState& state) -> EditResult {
                        result = merge_pages(state.layout, page, *table, keep);
                        return {};
                    });
        if (result.outcome == MergeOutcome::Made) {
            if (DocumentTab* after = editor.current()) after->current_page = keep ? page + 1 : page;
            cx.notify();
        }
    }
    table.reset();
    switch (result.outcome) {
        case MergeOutcome::Made: {
            const auto made = static_cast<std::uint32_t>(std::min<std::size_t>(result.records, UINT32_MAX));
            ui::show_toast(
                {texts::plural_text(texts::current_texts<texts::PluralCatalogue>().pages_merge_made, made)},
                cx.app());
            break;
        }
        case MergeOutcome::NoRows:
            ui::show_toast({.message = std::string(catalogue().pages_merge_no_rows), .sticky = true},
                           cx.app());
            break;
        case MergeOutcome::TooMany:
            ui::show_toast({.message = std::string(catalogue().pages_merge_too_many), .sticky = true},
                           cx.app());
            break;
    }
}

}  // namespace quirel_app::editor::extras
