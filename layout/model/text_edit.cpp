#include "layout/model/text_edit.hpp"

#include <algorithm>

namespace layout::model {
namespace {

bool is_continuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

bool is_boundary(std::string_view text, std::size_t offset) {
    return offset == 0 || offset >= text.size() || !is_continuation(static_cast<unsigned char>(text[offset]));
}

// Clamped to the text and moved back to the nearest character boundary.
std::size_t snap(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    while (offset > 0 && offset < text.size() && is_continuation(static_cast<unsigned char>(text[offset]))) {
        --offset;
    }
    return offset;
}

// Drops every control character (C0, DEL and C1) but TAB.
std::string without_controls(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) continue;
        if (byte == 0xC2 && i + 1 < line.size()) {
            const auto next = static_cast<unsigned char>(line[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out += static_cast<char>(byte);
    }
    return out;
}

const ParagraphStyle* find_style(const StyleList<ParagraphStyle>& styles, std::string_view id) {
    for (const ParagraphStyle& style : styles) {
        if (style.id == id) return &style;
    }
    return nullptr;
}

}  // namespace

bool same_format(const Run& a, const Run& b) {
    return !a.special && !b.special && a.style == b.style && eq_char_props(a.props, b.props) &&
           a.link == b.link;
}

void normalize_runs(Para& para) {
    std::vector<Run> kept;
    kept.reserve(para.runs.size());
    for (Run& run : para.runs) {
        if (!run.special && run.text.empty()) continue;
        if (!kept.empty() && same_format(kept.back(), run)) {
            kept.back().text += run.text;
            continue;
        }
        kept.push_back(std::move(run));
    }
    para.runs = std::move(kept);
}

std::size_t split_run_at(Para& para, std::size_t offset) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < para.runs.size(); ++i) {
        const std::size_t length = para.runs[i].length();
        if (offset == start) return i;
        if (offset > start && offset < start + length) {
            Run& run = para.runs[i];
            const std::size_t cut = offset - start;
            if (run.special || !is_boundary(run.text, cut)) return i + 1;
            Run rest = run;
            rest.text = run.text.substr(cut);
            run.text.resize(cut);
            para.runs.insert(para.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
            return i + 1;
        }
        start += length;
    }
    return para.runs.size();
}

std::size_t insert_paragraph_text(Para& para, std::size_t offset, std::string_view text) {
    if (text.empty()) return offset;
    const std::size_t off = snap(paragraph_text(para), offset);

    Run inserted;
    const Run* model = nullptr;
    const Run* last_before = nullptr;
    std::size_t start = 0;
    for (const Run& run : para.runs) {
        const std::size_t end = start + run.length();
        if (!run.special && start < off && off <= end) {
            model = &run;
            break;
        }
        if (end <= off) last_before = &run;
        start = end;
    }
    if (model == nullptr) model = last_before;
    if (model == nullptr && !para.runs.empty()) model = &para.runs.front();
    if (model != nullptr) {
        inserted.style = model->style;
        inserted.props = model->props;
        inserted.link = model->link;
    }
    inserted.text = std::string(text);

    const std::size_t k = split_run_at(para, off);
    if (k > 0 && same_format(para.runs[k - 1], inserted)) {
        para.runs[k - 1].text += inserted.text;
    } else {
        para.runs.insert(para.runs.begin() + static_cast<std::ptrdiff_t>(k), std::move(inserted));
    }
    normalize_runs(para);
    return off + text.size();
}

std::optional<TextPos> split_paragraph(const StyleList<ParagraphStyle>& styles, BlockList& blocks,
                                       std::size_t index, std::size_t offset) {
    if (index >= blocks.size()) return std::nullopt;
    Para* para = std::get_if<Para>(&blocks.make_mut(index));
    if (para == nullptr) return std::nullopt;

    const std::string text = paragraph_text(*para);
    const std::size_t off = snap(text, offset);
    const bool at_end = off >= text.size();
    const std::size_t k = split_run_at(*para, off);

    Para next;
    next.style = para->style;
    next.props = para->props;
    next.list = para->list;
    next.decor = para->decor;
    next.extra = para->extra;
    next.start = ParaStart::Anywhere;
    next.runs.assign(std::make_move_iterator(para->runs.begin() + static_cast<std::ptrdiff_t>(k)),
                     std::make_move_iterator(para->runs.end()));
    para->runs.resize(k);

    if (at_end && para->style) {
        const ParagraphStyle* style = find_style(styles, *para->style);
        if (style && style->next) {
            next.style = style->next;
            next.props = ParaProps{};
        }
    }
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(next));
    return TextPos{index + 1, 0};
}

TextPos insert_story_text(const StyleList<ParagraphStyle>& styles, BlockList& blocks, TextPos at,
                          std::string_view text) {
    std::string unified;
    unified.reserve(text.size());
    constexpr std::string_view paragraph_separator = "\u2029";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text.substr(i, paragraph_separator.size()) == paragraph_separator) {
            unified += '\n';
            i += paragraph_separator.size() - 1;
        } else {
            unified += text[i];
        }
    }

    TextPos current = at;
    std::size_t line_start = 0;
    bool first = true;
    while (true) {
        const std::size_t line_end = std::min(unified.find('\n', line_start), unified.size());
        if (!first) {
            const std::optional<TextPos> split =
                split_paragraph(styles, blocks, current.paragraph, current.offset);
            if (!split) return current;
            current = *split;
        }
        first = false;
        const std::string line =
            without_controls(std::string_view(unified).substr(line_start, line_end - line_start));
        if (current.paragraph < blocks.size()) {
            if (Para* para = std::get_if<Para>(&blocks.make_mut(current.paragraph))) {
                current.offset = insert_paragraph_text(*para, current.offset, line);
            }
        }
        if (line_end >= unified.size()) break;
        line_start = line_end + 1;
    }
    return current;
}

Para new_paragraph(std::optional<std::string> style, std::string_view text) {
    Para para;
    para.style = std::move(style);
    if (!text.empty()) {
        Run run;
        run.text = std::string(text);
        para.runs.push_back(std::move(run));
    }
    return para;
}

}  // namespace layout::model
