#include "layout/compose/story_text_model.hpp"

#include <algorithm>
#include <iterator>

namespace layout::compose {
namespace {

bool is_continuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

void erase_all(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

}  // namespace

bool is_char_boundary(std::string_view text, std::size_t offset) {
    return offset == 0 || offset == text.size() ||
           (offset < text.size() && !is_continuation(static_cast<unsigned char>(text[offset])));
}

std::size_t snap_offset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    while (!is_char_boundary(text, offset)) --offset;
    return offset;
}

namespace {

std::string_view run_text(const model::Run& run) {
    return run.special ? model::kObjectReplacement : std::string_view(run.text);
}

// snap_offset over the paragraph's text, read run by run instead of spelt out: a long paragraph is
// typed into one keystroke at a time.
std::size_t snap_paragraph_offset(const model::Para& para, std::size_t length, std::size_t offset) {
    offset = std::min(offset, length);
    if (offset == 0 || offset == length) return offset;
    std::size_t run = 0;
    std::size_t start = 0;
    while (start + run_text(para.runs[run]).size() <= offset) start += run_text(para.runs[run++]).size();
    for (;;) {
        const std::string_view text = run_text(para.runs[run]);
        for (std::size_t local = offset - start + 1; local-- > 0; --offset)
            if (offset == 0 || !is_continuation(static_cast<unsigned char>(text[local]))) return offset;
        start -= run_text(para.runs[--run]).size();
    }
}

}  // namespace

std::string block_text(const model::Block& block) {
    if (const auto* para = std::get_if<model::Para>(&block)) return model::paragraph_text(*para);
    return {};
}

void delete_paragraph_range(model::Para& para, std::size_t from, std::size_t to) {
    if (from >= to) return;
    const std::string text = model::paragraph_text(para);
    from = snap_offset(text, from);
    to = snap_offset(text, to);
    const std::size_t i = split_run_at(para, from);
    const std::size_t j = split_run_at(para, to);
    if (i < j) {
        para.runs.erase(para.runs.begin() + static_cast<std::ptrdiff_t>(i),
                        para.runs.begin() + static_cast<std::ptrdiff_t>(j));
    }
    normalize_runs(para);
}

TextPos delete_story_range(model::BlockList& blocks, TextPos start, TextPos end) {
    // A position from outside may name a block past the end; it means the end of the story.
    if (end.paragraph > blocks.size()) end = {blocks.size(), 0};
    const std::size_t p1 = start.paragraph;
    const std::size_t p2 = end.paragraph;
    const bool ordered = p1 < p2 || (p1 == p2 && start.offset < end.offset);
    if (!ordered) return start;

    auto para_at = [&](std::size_t index) -> model::Para* {
        return index < blocks.size() ? std::get_if<model::Para>(&blocks.make_mut(index)) : nullptr;
    };

    if (p1 == p2) {
        if (model::Para* para = para_at(p1)) delete_paragraph_range(*para, start.offset, end.offset);
        return start;
    }
    if (model::Para* last = para_at(p2)) delete_paragraph_range(*last, 0, end.offset);
    if (model::Para* first = para_at(p1)) {
        delete_paragraph_range(*first, start.offset, model::paragraph_text_length(*first));
    }
    const bool nothing_follows = p2 == blocks.size();
    if (p1 + 1 < p2) {
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(p1) + 1,
                     blocks.begin() + static_cast<std::ptrdiff_t>(p2));
    }
    if (nothing_follows) return start;
    model::Para* first = para_at(p1);
    model::Para* rest = para_at(p1 + 1);
    if (first != nullptr && rest != nullptr) {
        std::vector<model::Run> runs = std::move(rest->runs);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(p1) + 1);
        first = para_at(p1);
        first->runs.insert(first->runs.end(), std::make_move_iterator(runs.begin()),
                           std::make_move_iterator(runs.end()));
        normalize_runs(*first);
    }
    return start;
}

CharFormat run_format_at(const model::BlockList& blocks, TextPos at) {
    if (at.paragraph >= blocks.size()) return {};
    const auto* para = std::get_if<model::Para>(&blocks[at.paragraph]);
    if (para == nullptr || para->runs.empty()) return {};
    const model::Run* chosen = nullptr;
    const model::Run* last_before = nullptr;
    std::size_t start = 0;
    for (const model::Run& run : para->runs) {
        const std::size_t end = start + run.length();
        if (!run.is_object() && start < at.offset && at.offset <= end) {
            chosen = &run;
            break;
        }
        if (end <= at.offset) last_before = &run;
        start = end;
    }
    if (chosen == nullptr) chosen = last_before;
    if (chosen == nullptr) chosen = &para->runs.front();
    return {chosen->style, chosen->props};
}

TextPos locate_story_offset(const model::BlockList& blocks, std::size_t offset) {
    return locate_story_offset_from(blocks, offset, 0, 0);
}

TextPos locate_story_offset_from(const model::BlockList& blocks, std::size_t offset, std::size_t first,
                                 std::size_t begin) {
    for (std::size_t i = first; i < blocks.size(); ++i) {
        const auto* para = std::get_if<model::Para>(&blocks[i]);
        if (para == nullptr) {
            if (offset <= begin) return {i, 0};
            begin += kParagraphSeparator.size();
            continue;
        }
        // Only the paragraph the offset falls in is spelled out.
        const std::size_t length = model::paragraph_text_length(*para);
        if (offset <= begin + length) {
            const std::size_t local = offset < begin ? 0 : offset - begin;
            return {i, snap_paragraph_offset(*para, length, local)};
        }
        begin += length + kParagraphSeparator.size();
    }
    return story_end_position(blocks);
}

TextPos story_end_position(const model::BlockList& blocks) {
    for (std::size_t i = blocks.size(); i-- > 0;) {
        if (const auto* para = std::get_if<model::Para>(&blocks[i])) {
            return {i, model::paragraph_text_length(*para)};
        }
    }
    return {0, 0};
}

std::string story_plain_text(const model::BlockList& blocks) {
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) out += kParagraphSeparator;
        out += block_text(blocks[i]);
    }
    return out;
}

std::string story_range_text(const model::BlockList& blocks, TextPos start, TextPos end) {
    if (blocks.empty()) return {};
    const std::size_t last = std::min(end.paragraph, blocks.size() - 1);
    if (last < start.paragraph) return {};
    std::string out;
    if (const auto* para = std::get_if<model::Para>(&blocks[start.paragraph])) {
        const std::string text = model::paragraph_text(*para);
        const std::size_t from = std::min(start.offset, text.size());
        const std::size_t to =
            start.paragraph == end.paragraph && end.offset < text.size() ? end.offset : text.size();
        if (start.offset < to && is_char_boundary(text, from) && is_char_boundary(text, to)) {
            out.append(text, from, to - from);
        }
    }
    for (std::size_t i = start.paragraph + 1; i <= last; ++i) {
        const auto* para = std::get_if<model::Para>(&blocks[i]);
        if (para == nullptr) continue;
        out += '\n';
        const std::string text = model::paragraph_text(*para);
        const std::size_t to = i == end.paragraph && end.offset < text.size() ? end.offset : text.size();
        if (to > 0 && is_char_boundary(text, to)) out.append(text, 0, to);
    }
    erase_all(out, model::kObjectReplacement);
    return out;
}

std::vector<model::Id> item_ids(const std::vector<model::Item>& items) {
    std::vector<model::Id> ids;
    ids.reserve(items.size());
    for (const model::Item& item : items) ids.push_back(item.id);
    return ids;
}

}  // namespace layout::compose
