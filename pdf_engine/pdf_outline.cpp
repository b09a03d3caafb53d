#include "pdf_engine/pdf_outline.hpp"

#include <algorithm>
#include <cctype>

namespace pdf_engine {

std::vector<std::uint8_t> normalise_levels(const std::vector<std::uint8_t>& levels) {
    std::vector<std::uint8_t> out;
    out.reserve(levels.size());
    unsigned previous = 0;
    for (std::uint8_t level : levels) {
        const unsigned deepest = std::min(previous + 1, 255u);
        const unsigned normalised = level == 0 ? 1u : std::min<unsigned>(level, deepest);
        out.push_back(static_cast<std::uint8_t>(normalised));
        previous = normalised;
    }
    return out;
}

namespace {

// The parent of every entry: the nearest earlier entry of a smaller level.
std::vector<std::optional<std::size_t>> parents_of(const std::vector<std::uint8_t>& levels) {
    std::vector<std::optional<std::size_t>> parents(levels.size());
    std::vector<std::size_t> open;  // entries whose level rises along the stack
    for (std::size_t i = 0; i < levels.size(); ++i) {
        while (!open.empty() && levels[open.back()] >= levels[i]) open.pop_back();
        if (!open.empty()) parents[i] = open.back();
        open.push_back(i);
    }
    return parents;
}

}  // namespace

std::vector<std::size_t> outline_children(const std::vector<std::uint8_t>& levels,
                                          std::optional<std::size_t> parent) {
    const auto parents = parents_of(levels);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (parents[i] == parent) out.push_back(i);
    return out;
}

void write_destination(PdfObjectWriter& writer, const PageTargets& targets, std::size_t page, double y) {
    writer.begin_array().reference(targets.objects[page]).name("XYZ").integer(0);
    writer.number(targets.media_top[page] - y).integer(0).end_array();
}

std::optional<std::int32_t> write_outline(PdfObjectWriter& writer, const std::vector<OutlineEntry>& entries,
                                          const PageTargets& targets) {
    std::vector<const OutlineEntry*> kept;
    for (const OutlineEntry& entry : entries) {
        if (kept.size() == kMostOutlineItems) break;
        if (entry.page < targets.objects.size()) kept.push_back(&entry);
    }
    if (kept.empty()) return std::nullopt;

    const std::int32_t root = writer.allocate();
    std::vector<std::int32_t> numbers;
    numbers.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) numbers.push_back(writer.allocate());

    std::vector<std::uint8_t> raw;
    raw.reserve(kept.size());
    for (const OutlineEntry* entry : kept) raw.push_back(entry->level);
    const std::vector<std::uint8_t> levels = normalise_levels(raw);
    const auto parents = parents_of(levels);

    // Children of every entry and of the root (the last slot), in entry order.
    std::vector<std::vector<std::size_t>> children(kept.size() + 1);
    std::vector<std::size_t> position(kept.size());  // index among its siblings
    for (std::size_t i = 0; i < kept.size(); ++i) {
        auto& siblings = children[parents[i] ? *parents[i] : kept.size()];
        position[i] = siblings.size();
        siblings.push_back(i);
    }

    const auto& top = children.back();
    writer.begin_object(root).begin_dict();
    writer.key("Type").name("Outlines");
    writer.key("First").reference(numbers[top.front()]);
    writer.key("Last").reference(numbers[top.back()]);
    writer.key("Count").integer(static_cast<std::int64_t>(top.size()));
    writer.end_dict();
    writer.end_object();

    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto& siblings = children[parents[i] ? *parents[i] : kept.size()];
        writer.begin_object(numbers[i]).begin_dict();
        writer.key("Title").text_string(kept[i]->title);
        writer.key("Parent").reference(parents[i] ? numbers[*parents[i]] : root);
        if (position[i] > 0) writer.key("Prev").reference(numbers[siblings[position[i] - 1]]);
        if (position[i] + 1 < siblings.size())
            writer.key("Next").reference(numbers[siblings[position[i] + 1]]);
        if (!children[i].empty()) {
            writer.key("First").reference(numbers[children[i].front()]);
            writer.key("Last").reference(numbers[children[i].back()]);
            writer.key("Count").integer(-static_cast<std::int64_t>(children[i].size()));
        }
        writer.key("Dest");
        write_destination(writer, targets, kept[i]->page, kept[i]->y);
        writer.end_dict();
        writer.end_object();
    }
    return root;
}

void write_link_annotation(PdfObjectWriter& writer, std::int32_t number, const LinkRecord& link, double x0,
                           double y1, const PageTargets& targets) {
    const auto& r = link.rect;  // left, top, right, bottom
    writer.begin_object(number).begin_dict();
    writer.key("Type").name("Annot").key("Subtype").name("Link");
    writer.key("Rect").begin_array().numbers({r[0] - x0, y1 - r[3], r[2] - x0, y1 - r[1]}).end_array();
    writer.key("Border").begin_array().numbers({0, 0, 0}).end_array();
    if (const auto* uri = std::get_if<std::string>(&link.target)) {
        writer.key("A").begin_dict();
        writer.key("Type").name("Action").key("S").name("URI").key("URI").byte_string(*uri);
        writer.end_dict();
    } else {
        const auto& internal = std::get<InternalTarget>(link.target);
        if (internal.page < targets.objects.size()) {
            writer.key("A").begin_dict();
            writer.key("Type").name("Action").key("S").name("GoTo").key("D");
            write_destination(writer, targets, internal.page, internal.y);
            writer.end_dict();
        }
    }
    writer.end_dict();
    writer.end_object();
}

bool link_uri_allowed(std::string_view uri) {
    auto starts = [&](std::string_view scheme) {
        if (uri.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http:") || starts("https:") || starts("mailto:");
}

}  // namespace pdf_engine
