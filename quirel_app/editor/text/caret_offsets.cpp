#include "quirel_app/editor/text/caret_offsets.hpp"

#include <algorithm>

#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"

namespace quirel_app::editor::text {
namespace {

using layout::model::Id;
using layout::model::Item;

void collect_stories(const Item& item, std::vector<Id>& stories) {
    if (const auto* frame = std::get_if<layout::model::TextFrame>(&item.kind)) {
        if (stories.empty() || stories.back() != frame->story) stories.push_back(frame->story);
    } else if (const auto* group = std::get_if<layout::model::Group>(&item.kind)) {
        for (const Item& child : group->items) collect_stories(child, stories);
    }
}

template <typename CellList>
auto find_cell(CellList& cells, CellPosition at) -> decltype(&cells.front()) {
    const auto found =
        std::ranges::find_if(cells, [&](const auto& c) { return c.row == at.row && c.column == at.column; });
    return found == cells.end() ? nullptr : &*found;
}

const layout::model::Table* table_at(const layout::model::Story& story, std::size_t block) {
    return block < story.blocks.size() ? std::get_if<layout::model::Table>(&story.blocks[block]) : nullptr;
}

// Bytes of the UTF-8 character that starts with this byte.
std::size_t char_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool text_pos_less(const TextPos& a, const TextPos& b) {
    return std::pair(a.paragraph, a.offset) < std::pair(b.paragraph, b.offset);
}

std::pair<TextPos, TextPos> ordered_range(const TextCaret& caret) {
    if (text_pos_less(caret.head, caret.anchor)) return {caret.head, caret.anchor};
    return {caret.anchor, caret.head};
}

std::vector<Id> stories_of_items(const layout::model::Document& document, const std::vector<Id>& ids) {
    std::vector<Id> stories;
    for (Id id : ids)
        if (const Item* item = find_document_item(document, id)) collect_stories(*item, stories);
    return stories;
}

std::vector<TextTarget> current_text_selection(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    if (!tab) return {};
    if (tab->caret) return {TextTarget{tab->caret->story, ordered_range(*tab->caret)}};
    if (typing_in_cell(*tab)) {
        const CellSelection& cell = *tab->cell_selection;
        return {
            TextTarget{cell.story, cell_text_range(cell), TargetCell{cell.block, {cell.row, cell.column}}}};
    }
    std::vector<TextTarget> targets;
    for (Id story : stories_of_items(view_document(editor)->layout, tab->history().selection))
        targets.push_back(TextTarget{story, std::nullopt});
    return targets;
}

const layout::model::BlockList* target_blocks(const layout::model::Document& document,
                                              const TextTarget& target,
                                              std::optional<layout::model::BlockList>& cell) {
    const layout::model::Story* story = layout::model::find_story(document, target.story);
    if (!story) return nullptr;
    if (!target.cell) return &story->blocks;
    const layout::model::Table* table = table_at(*story, target.cell->block);
    const layout::model::Cell* found = table ? find_cell(table->cells, target.cell->at) : nullptr;
    if (!found) return nullptr;
    return &cell.emplace(cell_blocks(found->paragraphs));
}

std::pair<std::size_t, std::size_t> covered_blocks(const layout::model::BlockList& blocks,
                                                   const TextTarget& target) {
    if (!target.range) return {0, blocks.size()};
    return {target.range->first.paragraph, std::min(target.range->second.paragraph + 1, blocks.size())};
}

void change_target_blocks(layout::model::Document& document, const TextTarget& target,
                          const std::function<void(layout::model::BlockList&)>& change) {
    layout::model::Story* story = layout::model::find_story_mut(document, target.story);
    if (!story) return;
    if (!target.cell) {
        change(story->blocks);
        return;
    }
    if (!table_at(*story, target.cell->block)) return;
    auto& table = std::get<layout::model::Table>(story->blocks.make_mut(target.cell->block));
    layout::model::Cell* cell = find_cell(table.cells, target.cell->at);
    if (!cell) return;
    layout::model::BlockList blocks = cell_blocks(cell->paragraphs);
    change(blocks);
    cell->paragraphs = cell_paragraphs(blocks, cell->paragraphs);
}

const layout::model::Story* caret_story_in_view(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return nullptr;
    return layout::model::find_story(view_document(editor)->layout, tab->caret->story);
}

std::optional<CaretStory> caret_story(const Editor& editor) {
    const layout::model::Story* story = caret_story_in_view(editor);
    if (!story) return std::nullopt;
    return CaretStory{*editor.current()->caret, *story};
}

std::size_t byte_offset_of_utf16(std::string_view text, std::size_t units) {
    std::size_t counted = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (counted >= units) return at;
        const std::size_t length =
            std::min(char_length(static_cast<unsigned char>(text[at])), text.size() - at);
        counted += length == 4 ? 2 : 1;
        at += length;
    }
    return text.size();
}

std::size_t utf16_offset_of_byte(std::string_view text, std::size_t bytes) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size() && at < bytes;) {
        const std::size_t length =
            std::min(char_length(static_cast<unsigned char>(text[at])), text.size() - at);
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

}  // namespace quirel_app::editor::text
