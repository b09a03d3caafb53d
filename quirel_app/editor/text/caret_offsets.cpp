#include "quirel_app/editor/text/caret_offsets.hpp"

#include <algorithm>

#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_lookup.hpp"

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
    std::vector<TextTarget> targets;
    for (Id story : stories_of_items(view_document(editor)->layout, tab->history().selection))
        targets.push_back(TextTarget{story, std::nullopt});
    return targets;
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
