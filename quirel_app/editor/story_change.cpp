#include "quirel_app/editor/story_change.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <variant>

namespace quirel_app::editor {
namespace {

using layout::model::BlockList;
using layout::model::Para;

// How many blocks the lists share at the front: chunks they share at once, the rest one by one.
std::size_t common_front(const BlockList& a, const BlockList& b) {
    std::size_t same = 0;
    for (std::size_t c = 0; c < a.chunk_count() && c < b.chunk_count(); ++c) {
        if (a.chunk(c).data() != b.chunk(c).data()) break;
        same += a.chunk(c).size();
    }
    const std::size_t most = std::min(a.size(), b.size());
    while (same < most && a[same] == b[same]) ++same;
    return same;
}

// How many blocks the lists share at the back, leaving `front` alone in both.
std::size_t common_back(const BlockList& a, const BlockList& b, std::size_t front) {
    const std::size_t most = std::min(a.size(), b.size()) - front;
    std::size_t same = 0;
    for (std::size_t ca = a.chunk_count(), cb = b.chunk_count(); ca > 0 && cb > 0; --ca, --cb) {
        const auto chunk = a.chunk(ca - 1);
        if (chunk.data() != b.chunk(cb - 1).data() || same + chunk.size() > most) break;
        same += chunk.size();
    }
    while (same < most && a[a.size() - 1 - same] == b[b.size() - 1 - same]) ++same;
    return same;
}

bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes two texts share at the front, ending between characters.
std::size_t common_prefix(const std::string& a, const std::string& b) {
    std::size_t n = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
    while (n > 0 && n < a.size() && continuation_byte(a[n])) --n;
    return n;
}

// The bytes two texts share at the back, at most `most`, starting between characters.
std::size_t common_suffix(const std::string& a, const std::string& b, std::size_t most) {
    std::size_t n = 0;
    while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    while (n > 0 && continuation_byte(b[b.size() - n])) --n;
    return n;
}

const Para* para_at(const BlockList& blocks, std::size_t i) {
    return std::get_if<Para>(&blocks[i]);
}

std::optional<StoryChange> change_in(const layout::model::Story& before, const layout::model::Story& after) {
    const BlockList& a = before.blocks;
    const BlockList& b = after.blocks;
    if (a.empty() || b.empty()) return std::nullopt;
    const std::size_t front = common_front(a, b);
    const std::size_t back = common_back(a, b, front);
    // The blocks that differ: [front, end_a) before the edit, [front, end_b) after it; either may be none.
    const std::size_t end_a = a.size() - back;
    const std::size_t end_b = b.size() - back;
    for (std::size_t i = front; i < end_a; ++i)
        if (!para_at(a, i)) return std::nullopt;
    for (std::size_t i = front; i < end_b; ++i)
        if (!para_at(b, i)) return std::nullopt;
    const auto end_of = [](const BlockList& blocks, std::size_t i) {
        const Para* para = para_at(blocks, i);
        return layout::model::TextPos{i, para ? layout::model::paragraph_text_length(*para) : 0};
    };
    StoryChange change{after.id, {front, 0}, {front, 0}};
    if (front == end_a) {
        // Whole paragraphs came before block `front`, or after the story's last.
        change.start = front < a.size() ? change.start : end_of(a, a.size() - 1);
        change.end = end_of(b, end_b - 1);
        return change;
    }
    if (front == end_b) {
        // Whole paragraphs went.
        change.end = front < b.size() ? change.end : end_of(b, b.size() - 1);
        return change;
    }
    const std::string first_a = layout::model::paragraph_text(*para_at(a, front));
    const std::string first_b = layout::model::paragraph_text(*para_at(b, front));
    const std::size_t prefix = common_prefix(first_a, first_b);
    change.start.offset = prefix;
    const std::string last_a =
        end_a - 1 == front ? first_a : layout::model::paragraph_text(*para_at(a, end_a - 1));
    const std::string last_b =
        end_b - 1 == front ? first_b : layout::model::paragraph_text(*para_at(b, end_b - 1));
    // In a paragraph that is both first and last, the shared back leaves the shared front alone.
    const std::size_t room_a = last_a.size() - (end_a - 1 == front ? prefix : 0);
    const std::size_t room_b = last_b.size() - (end_b - 1 == front ? prefix : 0);
    const std::size_t most = std::min(room_a, room_b);
    change.end = {end_b - 1, last_b.size() - common_suffix(last_a, last_b, most)};
    return change;
}

}  // namespace

std::optional<StoryChange> changed_story_text(const layout::model::StoryList& before,
                                              const layout::model::StoryList& after) {
    if (before.size() != after.size()) return std::nullopt;
    std::optional<StoryChange> found;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto& a = before[i];
        const auto& b = after[i];
        if (a.shares_with(b)) continue;
        if (a->id != b->id) return std::nullopt;
        if (a->blocks == b->blocks) continue;
        if (found) return std::nullopt;
        found = change_in(*a, *b);
        if (!found) return std::nullopt;
    }
    return found;
}

bool same_stories(const layout::model::StoryList& a, const layout::model::StoryList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].shares_with(b[i])) return false;
    }
    return true;
}

}  // namespace quirel_app::editor
