#include "layout/model/story_edit.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "layout/model/item_edit.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

Para empty_body_paragraph() {
    return new_paragraph(std::string("body"), "");
}

std::vector<Para> paras_from_lines(std::string_view text, const std::optional<std::string>& style) {
    std::vector<Para> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        out.push_back(new_paragraph(style, text.substr(start, end - start)));
        if (end >= text.size()) break;
        // CR LF is one break, like a lone CR or LF.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

}  // namespace

std::pair<bool, Id> new_text_frame(Document& document, const PlacementTarget& target, ItemKind kind,
                                   Rect bounds, Id layer) {
    Item item;
    item.id = take_id(document);
    item.layer = layer;
    item.kind = std::move(kind);
    item.bounds = normalized_rect(bounds.top_left(), bounds.bottom_right());
    std::vector<Item>* list = target_items(document, target);
    if (list == nullptr) return {false, item.id};
    const Id id = item.id;
    list->push_back(std::move(item));
    return {true, id};
}

std::optional<Id> new_story_frame(Document& document, const PlacementTarget& target, Rect bounds,
                                  BlockList blocks, Id layer) {
    if (blocks.empty()) blocks.emplace_back(empty_body_paragraph());
    const Id story = take_id(document);
    const TextFrame frame{story, 1, document.setup.gutter, VerticalAlign::Top, false, false, std::nullopt};
    const auto [added, id] = new_text_frame(document, target, frame, bounds, layer);
    if (!added) return std::nullopt;
    document.stories.emplace_back(Story{story, std::move(blocks), {id}, {}});
    return id;
}

void insert_table_block(Document& document, Id story_id, std::size_t paragraph, std::size_t offset,
                        Table table) {
    const Story* current = find_story(document, story_id);
    if (current == nullptr) return;
    const std::size_t count = current->blocks.size();
    // A position past the story (or after a block that is not there) has nowhere to go.
    if (paragraph > count || (paragraph == count && offset > 0)) return;

    Story& story = *find_story_mut(document, story_id);
    BlockList& blocks = story.blocks;
    std::size_t at = paragraph;
    if (offset > 0) {
        if (const Para* para = std::get_if<Para>(&blocks[paragraph]);
            para && offset < paragraph_text_length(*para)) {
            if (!split_paragraph(document.styles.sheet.paragraph_styles, blocks, paragraph, offset)) return;
        }
        at = paragraph + 1;
    }
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(table));
    if (at + 1 == blocks.size()) blocks.emplace_back(empty_body_paragraph());
}

void apply_style_range(StoryList& stories, Id story_id, std::size_t first, std::size_t end,
                       const std::string& style, bool clear) {
    if (first >= end) return;
    for (std::size_t s = 0; s < stories.size(); ++s) {
        if (stories[s]->id != story_id) continue;
        if (first >= stories[s]->blocks.size()) return;
        apply_style_to_blocks(stories.make_mut(s).make_mut().blocks, first, end, style, clear);
        return;
    }
}

void apply_style_to_blocks(BlockList& blocks, std::size_t first, std::size_t end, const std::string& style,
                           bool clear) {
    for (std::size_t i = first; i < end && i < blocks.size(); ++i) {
        Para* para = std::get_if<Para>(&blocks.make_mut(i));
        if (para == nullptr) continue;
        para->style = style;
        if (!clear) continue;
        para->props = ParaProps{};
        para->list.reset();
        for (Run& run : para->runs) {
            run.style.reset();
            run.props = CharProps{};
        }
        normalize_runs(*para);
    }
}

void delete_paragraph_style(Document& document, const std::string& style) {
    if (style == "basic") return;
    auto& styles = document.styles.sheet.paragraph_styles;
    const auto found =
        std::find_if(styles.begin(), styles.end(), [&](const ParagraphStyle& s) { return s.id == style; });
    if (found == styles.end()) return;
    const std::optional<std::string> parent = found->based_on;

    styles.erase_if([&](const ParagraphStyle& s) { return s.id == style; });
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].based_on != style && styles[i].next != style) continue;
        ParagraphStyle& s = styles.make_mut(i);
        if (s.based_on == style) s.based_on = parent;
        if (s.next == style) s.next.reset();
    }
    const std::string replacement = parent.value_or("basic");
    // Cell paragraphs take the replacement too, so no paragraph names a style that is gone.
    auto uses = [&](const Block& block) {
        if (const Para* para = std::get_if<Para>(&block)) return para->style == style;
        const Table& table = std::get<Table>(block);
        return std::any_of(table.cells.begin(), table.cells.end(), [&](const Cell& cell) {
            return std::any_of(cell.paragraphs.begin(), cell.paragraphs.end(),
                               [&](const Para& p) { return p.style == style; });
        });
    };
    for (std::size_t s = 0; s < document.stories.size(); ++s) {
        const auto& blocks = document.stories[s]->blocks;
        if (std::none_of(blocks.begin(), blocks.end(), uses)) continue;
        for (Block& block : document.stories.make_mut(s).make_mut().blocks.make_mut_all()) {
            if (!uses(block)) continue;
            if (Para* para = std::get_if<Para>(&block)) {
                para->style = replacement;
                continue;
            }
            for (Cell& cell : std::get<Table>(block).cells)
                for (Para& p : cell.paragraphs)
                    if (p.style == style) p.style = replacement;
        }
    }
}

void mark_named_entry(Document& document, const std::string& style, std::uint8_t level) {
    level = std::min(level, kMaxTocLevel);
    auto& extras_list = document.styles.paragraph_extras;
    for (std::size_t i = 0; i < extras_list.size(); ++i) {
        if (extras_list[i].id == style) {
            extras_list.make_mut(i).toc_level = level;
            return;
        }
    }
    ParaExtras extras;
    extras.id = style;
    extras.toc_level = level;
    document.styles.paragraph_extras.push_back(std::move(extras));
}

std::vector<Para> paras_from_lines_a(std::string_view text, const std::string& style) {
    return paras_from_lines(text, style);
}

std::vector<Para> paras_from_lines_b(std::string_view text) {
    return paras_from_lines(text, std::string("body"));
}

std::vector<Para> paras_from_lines_c(std::string_view text, const std::optional<std::string>& style) {
    return paras_from_lines(text, style);
}

std::optional<TocEntry> TocSources::next() {
    // The styles of a table of contents itself, so that an old one is not collected into a new one.
    static constexpr std::array<std::string_view, 4> kOwnStyles{"toc-title", "toc1", "toc2", "toc3"};
    while (position_ < sources_.size()) {
        const TocSource& source = sources_[position_++];
        if (std::find(kOwnStyles.begin(), kOwnStyles.end(), source.style) != kOwnStyles.end()) continue;
        Para probe;
        probe.style = source.style;
        const ResolvedParagraph resolved = resolve_style(styles_, probe);
        return TocEntry{source.style, source.text,
                        resolved.has_toc_level ? resolved.toc_level : std::uint8_t{0}};
    }
    return std::nullopt;
}

}  // namespace layout::model
