#include "layout/compose/story_queries.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "layout/compose/word_chars.hpp"
#include "layout/model/story_text.hpp"

namespace layout::compose {
namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::size_t kMostFieldName = 100;

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool is_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The text cut at white space into non-empty pieces.
std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    std::size_t piece = std::string_view::npos;
    while (pos < text.size()) {
        std::size_t length = 0;
        const char32_t c = char_at(text, pos, &length);
        if (is_white_space_char(c)) {
            if (piece != std::string_view::npos) out.push_back(text.substr(piece, pos - piece));
            piece = std::string_view::npos;
        } else if (piece == std::string_view::npos) {
            piece = pos;
        }
        pos += length;
    }
    if (piece != std::string_view::npos) out.push_back(text.substr(piece));
    return out;
}

std::string_view trim_white(std::string_view text) {
    while (!text.empty()) {
        std::size_t length = 0;
        if (!is_white_space_char(char_at(text, 0, &length))) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t start = previous_char_start(text, text.size());
        if (!is_white_space_char(char_at(text, start))) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::optional<std::uint64_t> swatch_of(const std::optional<model::Paint>& paint) {
    if (!paint) return std::nullopt;
    const auto* solid = std::get_if<model::Solid>(&*paint);
    if (solid == nullptr) return std::nullopt;
    const auto* swatch = std::get_if<model::SwatchRef>(&solid->color);
    if (swatch == nullptr) return std::nullopt;
    return swatch->id;
}

}  // namespace

std::vector<std::string> story_blocks_text(const model::BlockList& blocks) {
    std::vector<std::string> lines;
    lines.reserve(blocks.size());
    for (const model::Block& block : blocks) {
        const auto* para = std::get_if<model::Para>(&block);
        if (para == nullptr) {
            lines.emplace_back(kTableMarker);
            continue;
        }
        std::string text = replace_all(model::paragraph_text(*para), "\n", kLineBreakMarker);
        text = replace_all(std::move(text), kLineSeparator, kLineBreakMarker);
        lines.push_back(replace_all(std::move(text), model::kObjectReplacement, kObjectMarker));
    }
    return lines;
}

std::string unmark_story_text(std::string_view text) {
    std::string marked = replace_all(std::string(text), kLineBreakMarker, kLineSeparator);
    marked = replace_all(std::move(marked), kObjectMarker, "");
    marked = replace_all(std::move(marked), kTableMarker, "");
    std::string out;
    out.reserve(marked.size());
    std::size_t pos = 0;
    while (pos < marked.size()) {
        std::size_t length = 0;
        const char32_t c = char_at(marked, pos, &length);
        if (!is_control(c) || c == U'\t') out.append(marked, pos, length);
        pos += length;
    }
    return out;
}

WordCharCount count_words_chars(std::string_view text) {
    WordCharCount count;
    for (std::string_view piece : pieces(text)) {
        bool word = false;
        std::size_t pos = 0;
        while (pos < piece.size()) {
            std::size_t length = 0;
            const char32_t c = char_at(piece, pos, &length);
            if (c != U'\uFFFC') ++count.characters;
            word = word || is_word_char(c);
            pos += length;
        }
        if (word) ++count.words;
    }
    return count;
}

std::string join_story_text(const model::Story& story) {
    const std::string lines = model::story_text_lines(story.blocks);
    std::string out;
    for (std::string_view piece : pieces(lines)) {
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return out;
}

std::vector<std::string> story_texts_normalized(const std::vector<base::Cow<model::Story>>& stories) {
    std::vector<std::string> texts;
    texts.reserve(stories.size());
    for (const auto& story : stories) texts.push_back(join_story_text(*story));
    std::stable_sort(texts.begin(), texts.end());
    return texts;
}

void merge_field_names(std::string_view text, std::vector<std::string>& names) {
    const std::pair<std::string_view, std::string_view> pairs[] = {{"\xC2\xAB", "\xC2\xBB"}, {"<<", ">>"}};
    for (const auto& [open, close] : pairs) {
        std::size_t from = 0;
        while (true) {
            const std::size_t opening = text.find(open, from);
            if (opening == std::string_view::npos) break;
            const std::size_t inner = opening + open.size();
            const std::size_t closing = text.find(close, inner);
            if (closing == std::string_view::npos) break;
            const std::string_view name = trim_white(text.substr(inner, closing - inner));
            const bool accepted =
                !name.empty() && name.size() <= kMostFieldName && name.find('\n') == std::string_view::npos &&
                name.find('<') == std::string_view::npos && name.find("\xC2\xAB") == std::string_view::npos;
            if (accepted && std::find(names.begin(), names.end(), name) == names.end())
                names.emplace_back(name);
            from = closing + close.size();
        }
    }
}

std::optional<model::Id> find_toc_story(const std::vector<base::Cow<model::Story>>& stories) {
    auto is_toc_paragraph = [](const model::Block& block) {
        const auto* para = std::get_if<model::Para>(&block);
        if (para == nullptr || !para->style) return false;
        const std::string& style = *para->style;
        return style == "toc1" || style == "toc2" || style == "toc3" || style == "toc-title";
    };
    for (const auto& story : stories) {
        if (story->frames.empty() || story->blocks.empty()) continue;
        if (std::all_of(story->blocks.begin(), story->blocks.end(), is_toc_paragraph)) return story->id;
    }
    return std::nullopt;
}

TableCellFormat table_cell_format(const model::StyleList<model::TableStyle>& styles,
                                  const model::Table& table, const std::string& style_id, std::size_t row,
                                  std::size_t column) {
    TableCellFormat format;
    format.style_id = style_id;
    format.header_rows = table.header_rows;
    format.footer_rows = table.footer_rows;
    format.column_width = column < table.columns.size() ? table.columns[column] : 72.0;
    format.row_height = row < table.rows.size() ? table.rows[row] : 0.0;
    format.inset = 4.0;
    format.stroke_weight = 0.5;
    const auto style = std::find_if(styles.begin(), styles.end(),
                                    [&](const model::TableStyle& s) { return s.id == style_id; });
    if (style == styles.end()) return format;
    format.inset = style->body.inset.value_or(4.0);
    format.stroke_weight = style->body.stroke_width.value_or(0.5);
    format.header_fill_swatch = swatch_of(style->header.fill);
    format.alternate_fill_swatch = swatch_of(style->alternate);
    format.body_stroke_swatch = swatch_of(style->body.stroke);
    format.style_name = style->name;
    format.border = style->border;
    return format;
}

}  // namespace layout::compose
