#include "layout/idml/idml_round_trip.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_story_contents.hpp"
#include "layout/idml/idml_table_style_writer.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/cell_look.hpp"

namespace layout::idml {

namespace {

// A line, or a path left open: what the file writes as a graphic line.
bool is_line(const layout::model::Shape& shape) {
    if (std::holds_alternative<layout::model::Line>(shape)) return true;
    const auto* path = std::get_if<layout::model::Path>(&shape);
    return path && std::none_of(path->elements.begin(), path->elements.end(), [](const auto& element) {
               return std::holds_alternative<geometry::ClosePath>(element);
           });
}

void add_kinds(const std::vector<layout::model::Item>& items, std::string& out) {
    for (const layout::model::Item& item : items) {
        if (const auto* group = layout::model::as_group(item)) {
            out += "group(";
            add_kinds(group->items, out);
            if (out.back() == ' ') out.pop_back();
            out += ") ";
        } else if (layout::model::as_text_frame(item)) {
            out += "text ";
        } else if (layout::model::as_image_frame(item)) {
            out += "image ";
        } else if (const auto* shape = std::get_if<layout::model::Shape>(&item.kind);
                   shape && is_line(*shape)) {
            out += "line ";
        } else {
            out += "shape ";
        }
    }
}

// Each side's kinds, pages first, then the template sides, with the name of the side.
std::vector<std::pair<std::string, std::string>> side_kinds(const layout::model::Document& document) {
    std::vector<std::pair<std::string, std::string>> sides;
    for (std::size_t p = 0; p < document.pages.size(); ++p)
        sides.emplace_back(fmt::format("page {}", p + 1), item_kinds(*document.pages[p].items));
    for (const layout::model::Master& master : document.masters) {
        sides.emplace_back(fmt::format("template {} left", master.name), item_kinds(*master.left.items));
        sides.emplace_back(fmt::format("template {} right", master.name), item_kinds(*master.right.items));
    }
    return sides;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
    return out.empty() ? "none" : out;
}

using ItemName = std::function<std::string(const layout::model::Item&)>;

void add_names(const std::vector<layout::model::Item>& items, const ItemName& name,
               std::vector<std::string>& out) {
    for (const layout::model::Item& item : items) {
        out.push_back(name(item));
        if (const auto* group = layout::model::as_group(item)) add_names(group->items, name, out);
    }
}

// What `name` says of each item of each side, groups entered, in the order of `side_kinds`.
std::vector<std::vector<std::string>> side_names(const layout::model::Document& document,
                                                 const ItemName& name) {
    std::vector<std::vector<std::string>> sides;
    const auto add = [&](const std::vector<layout::model::Item>& items) {
        add_names(items, name, sides.emplace_back());
    };
    for (const layout::model::Page& page : document.pages) add(*page.items);
    for (const layout::model::Master& master : document.masters) {
        add(*master.left.items);
        add(*master.right.items);
    }
    return sides;
}

// The first item whose `what`, as `name` says it, came back otherwise; nothing said is nothing to keep.
std::optional<std::string> item_difference(
    const layout::model::Document& document, const layout::model::Document& back, std::string_view what,
    const std::function<ItemName(const layout::model::Document&)>& name) {
    const auto names = side_kinds(document);
    const auto before = side_names(document, name(document));
    const auto after = side_names(back, name(back));
    for (std::size_t s = 0; s < before.size() && s < after.size(); ++s) {
        for (std::size_t i = 0; i < before[s].size() && i < after[s].size(); ++i) {
            if (!before[s][i].empty() && before[s][i] != after[s][i])
                return fmt::format("the {} of item {} of {} ({}) came back as {}", what, i + 1,
                                   names[s].first, before[s][i], after[s][i]);
        }
    }
    return std::nullopt;
}

ItemName link_of(const layout::model::Document&) {
    return [](const layout::model::Item& item) { return item.link ? link_name(*item.link) : "nowhere"; };
}

std::string layer_name(const layout::model::Layer& layer) {
    std::string out = layer.name;
    if (layer.color != layout::model::Layer{}.color) out += " in " + layer.color;
    if (!layer.visible) out += ", hidden";
    if (layer.locked) out += ", locked";
    if (!layer.printable) out += ", not printing";
    return out;
}

// An item on a layer the document lacks shows as on any layer, and the file has no name for it.
ItemName layer_of(const layout::model::Document& document) {
    return [&document](const layout::model::Item& item) -> std::string {
        for (const layout::model::Layer& layer : document.layers)
            if (layer.id == item.layer) return layer.name;
        return {};
    };
}

std::string_view dash_name(layout::model::DashStyle dash) {
    switch (dash) {
        case layout::model::DashStyle::Solid:
            return "solid";
        case layout::model::DashStyle::Dashed:
            return "dashed";
        case layout::model::DashStyle::Dotted:
            return "dotted";
        case layout::model::DashStyle::Striped:
            break;
    }
    return "striped";
}

// A text frame's columns and how it sets its text in them.
std::string text_frame_words(const layout::model::TextFrame& frame) {
    const unsigned columns = std::max<std::uint16_t>(frame.columns, 1);
    std::string out =
        fmt::format("{} column{} {} apart", columns, columns == 1 ? "" : "s", idml_number(frame.gutter));
    static constexpr std::string_view kVertical[] = {"from the top", "centred", "from the bottom",
                                                     "spread out"};
    out += fmt::format(", {}", kVertical[static_cast<std::size_t>(frame.vertical) % 4]);
    if (frame.balance) out += ", balanced";
    if (frame.auto_height) out += ", growing with its text";
    return out;
}

// How an item's own settings make it look: its fill, its stroke, its opacity, its corners and insets,
// and a frame's columns or how its picture fits it.
ItemName look_of(const layout::model::Document& document) {
    return [&document](const layout::model::Item& item) -> std::string {
        const layout::model::Appearance& look = item.appearance;
        std::vector<std::string> parts;
        if (const std::string fill = look.fill ? paint_words(document, *look.fill) : std::string();
            !fill.empty())
            parts.push_back("filled with " + fill);
        if (look.stroke) {
            const std::string paint = paint_words(document, look.stroke->paint);
            parts.push_back(paint.empty()
                                ? std::string("unstroked")
                                : fmt::format("stroked {} {} with {}", idml_number(look.stroke->width),
                                              dash_name(look.stroke->dash), paint));
        }
        if (look.opacity && *look.opacity != 1.0f)
            parts.push_back(fmt::format("{} opaque", idml_number(*look.opacity)));
        if (look.corner_radius && *look.corner_radius > 0.0)
            parts.push_back(fmt::format("corners of {}", idml_number(*look.corner_radius)));
        if (look.inset) {
            const layout::model::Insets& i = *look.inset;
            parts.push_back(fmt::format("inset {} {} {} {}", idml_number(i.top), idml_number(i.left),
                                        idml_number(i.bottom), idml_number(i.right)));
        }
        if (const auto* text = layout::model::as_text_frame(item); text && !text->path)
            parts.push_back(text_frame_words(*text));
        // How an empty frame would fit a picture is not kept; how one fits its picture shows.
        if (const auto* image = layout::model::as_image_frame(item); image && image->asset) {
            static constexpr std::string_view kFits[] = {"placed by hand", "filling its frame",
                                                         "fitting its frame", "centred", "stretched"};
            parts.push_back(fmt::format("its picture {}", kFits[static_cast<std::size_t>(image->fit) % 5]));
        }
        return parts.empty() ? std::string("plain") : joined(parts);
    };
}

// A table style as it shows: its name, border, the looks of body and heading rows and every second row's
// fill.
std::string table_style_words(const layout::model::Document& document,
                              const layout::model::TableStyle& style) {
    return fmt::format("{} with a border of {}, body{}, heading rows{}, every second row {}", style.name,
                       idml_number(style.border), cell_look_words(document, idml_region_look(style, false)),
                       cell_look_words(document, idml_region_look(style, true)),
                       style.alternate ? paint_words(document, *style.alternate) : std::string("none"));
}

// The first of the document's table styles that came back otherwise in `back`, found by its name: a file
// keeps the names of styles, not our ids.
std::optional<std::string> table_style_difference(const layout::model::Document& document,
                                                  const layout::model::Document& back) {
    for (const layout::model::TableStyle& style : document.styles.tables) {
        const std::string before = table_style_words(document, style);
        layout::model::Table named;
        named.style = style.name;
        const auto* found = layout::model::table_style_of(back.styles.tables, named);
        const std::string after = found ? table_style_words(back, *found) : std::string("none");
        if (before != after) return fmt::format("the table style {} came back as {}", before, after);
    }
    return std::nullopt;
}

std::vector<std::string> layer_names(const layout::model::Document& document) {
    std::vector<std::string> names;
    for (const layout::model::Layer& layer : document.layers) names.push_back(layer_name(layer));
    return names;
}

using StoryContents = std::vector<ParagraphContent>;

std::string story_text(const StoryContents& story) {
    std::string out;
    for (const ParagraphContent& paragraph : story) out += paragraph.text + "\n";
    return out;
}

std::string story_key(const StoryContents& story) {
    std::string out = story_text(story);
    for (const ParagraphContent& p : story) {
        out += '\x01' + p.where + '\x01' + p.format + '\x01' + p.list;
        for (const SpanContent& span : p.spans)
            out += '\x02' + span.format + '\x02' + span.link + '\x02' + span.text;
    }
    return out;
}

// Every story's contents, the stories in the order of their text and then of all the rest: a read gives
// them in the order their frames come.
std::vector<StoryContents> sorted_contents(const layout::model::Document& document, const ShownWords& shown) {
    std::vector<std::pair<std::string, StoryContents>> keyed;
    for (const auto& story : document.stories) {
        StoryContents contents = story_contents(document, *story, shown);
        keyed.emplace_back(story_key(contents), std::move(contents));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StoryContents> out;
    for (auto& [key, contents] : keyed) out.push_back(std::move(contents));
    return out;
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    const std::string shown = cut_chars(text, kShown);
    return "\"" + shown + (shown.size() < text.size() ? "...\"" : "\"");
}

// Both texts from a little before where they first differ, when that lies past what a quote shows.
std::pair<std::string, std::string> quoted_apart(std::string_view a, std::string_view b) {
    constexpr std::size_t kShown = 40;
    constexpr std::size_t kBefore = 10;
    const auto differs =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < differs; ++i)
        if ((static_cast<unsigned char>(a[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() < kShown) return {quoted(a), quoted(b)};
    const std::size_t from = starts[starts.size() - kBefore];
    const auto from_there = [&](std::string_view text) {
        return "\"..." + quoted(text.substr(from)).substr(1);
    };
    return {from_there(a), from_there(b)};
}

std::string or_none(const std::string& text) {
    return text.empty() ? "none" : text;
}

// The first thing of the paragraph that differs, said as a sentence, or nothing.
std::optional<std::string> paragraph_difference(const ParagraphContent& b, const ParagraphContent& a) {
    if (b.where != a.where) return fmt::format("{} came back as {}", b.where, a.where);
    if (b.text != a.text) {
        const auto [before, after] = quoted_apart(b.text, a.text);
        return fmt::format("the text of {} ({}) came back as {}", b.where, before, after);
    }
    if (b.list != a.list) return fmt::format("the list of {} ({}) came back as {}", b.where, b.list, a.list);
    if (b.format != a.format)
        return fmt::format("the paragraph format of {} ({}) came back as {}", b.where, b.format, a.format);
    const SpanContent none;
    for (std::size_t s = 0; s < b.spans.size() || s < a.spans.size(); ++s) {
        const SpanContent* x = s < b.spans.size() ? &b.spans[s] : &none;
        const SpanContent* y = s < a.spans.size() ? &a.spans[s] : &none;
        if (*x == *y) continue;
        // Settings alike and one stretch shorter: the characters after it are where the two differ.
        if (x->link == y->link && x->format == y->format) {
            const bool before_shorter = x->text.size() < y->text.size();
            const auto& spans = before_shorter ? b.spans : a.spans;
            if (s + 1 >= spans.size()) return std::nullopt;
            (before_shorter ? x : y) = &spans[s + 1];
        }
        const std::string& text = x->text.size() < y->text.size() ? x->text : y->text;
        if (x->link != y->link)
            return fmt::format("the link of {} in {} ({}) came back as {}", quoted(text), b.where,
                               or_none(x->link), or_none(y->link));
        return fmt::format("the character format of {} in {} ({}) came back as {}", quoted(text), b.where,
                           x->format, y->format);
    }
    if (!b.shown_mark.empty())
        return fmt::format("the {} {} in {} came back as text", b.shown_mark, quoted(b.shown_words), b.where);
    return std::nullopt;
}

std::optional<std::string> story_difference(const StoryContents& before, const StoryContents& after) {
    for (std::size_t p = 0; p < before.size() && p < after.size(); ++p) {
        if (auto difference = paragraph_difference(before[p], after[p])) return difference;
    }
    if (before.size() != after.size())
        return fmt::format("a story of {} paragraphs came back with {}", before.size(), after.size());
    return std::nullopt;
}

}  // namespace

std::string item_kinds(const std::vector<layout::model::Item>& items) {
    std::string kinds;
    add_kinds(items, kinds);
    if (!kinds.empty()) kinds.pop_back();
    return kinds;
}

std::vector<std::string> story_tables(const layout::model::Document& document) {
    std::vector<std::string> tables;
    for (const auto& story : document.stories) {
        for (const layout::model::Block& block : story->blocks) {
            const auto* table = std::get_if<layout::model::Table>(&block);
            if (!table) continue;
            std::string shown = fmt::format("table {}x{}", table->rows.size(), table->columns.size());
            if (const auto* style = layout::model::table_style_of(document.styles.tables, *table))
                shown += " in " + style->name;
            // Header and footer rows repeat in each frame a table runs through.
            if (table->header_rows > 0) shown += fmt::format(", {} header rows", table->header_rows);
            if (table->footer_rows > 0) shown += fmt::format(", {} footer rows", table->footer_rows);
            tables.push_back(std::move(shown));
        }
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

std::expected<void, std::string> check_idml_round_trip(const layout::model::Document& document) {
    const ShownWords shown = idml_shown_words(document);
    auto bytes = write_idml(document, shown);
    if (!bytes) return std::unexpected(std::string(layout::model::idml_error_text(bytes.error())));
    auto back = read_idml(std::move(*bytes));
    if (!back) return std::unexpected(std::string(layout::model::idml_error_text(back.error())));
    return compare_idml_round_trip(document, *back, shown);
}

std::expected<void, std::string> compare_idml_round_trip(const layout::model::Document& document,
                                                         const layout::model::Document& back,
                                                         const ShownWords& shown) {
    if (back.pages.size() != document.pages.size()) {
        return std::unexpected(
            fmt::format("{} pages came back as {}", document.pages.size(), back.pages.size()));
    }
    const auto info = [](const layout::model::FileInfo& of) {
        return fmt::format("\"{}\" by \"{}\" in \"{}\"", of.title, of.author, of.language);
    };
    if (info(document.info) != info(back.info))
        return std::unexpected(fmt::format("the title, author and language ({}) came back as {}",
                                           info(document.info), info(back.info)));
    const auto contents = sorted_contents(document, shown);
    const auto contents_back = sorted_contents(back, {});
    if (contents.size() != contents_back.size())
        return std::unexpected(
            fmt::format("{} stories came back as {}", contents.size(), contents_back.size()));
    for (std::size_t s = 0; s < contents.size(); ++s) {
        if (auto difference = story_difference(contents[s], contents_back[s]))
            return std::unexpected(std::move(*difference));
    }
    const auto before = side_kinds(document);
    const auto after = side_kinds(back);
    for (std::size_t s = 0; s < before.size() && s < after.size(); ++s) {
        if (before[s].second != after[s].second)
            return std::unexpected(fmt::format("the items of {} ({}) came back as {}", before[s].first,
                                               before[s].second,
                                               after[s].second.empty() ? "none" : after[s].second));
    }
    if (before.size() != after.size()) return std::unexpected(std::string("the page templates changed"));
    if (auto difference = item_difference(document, back, "link", link_of))
        return std::unexpected(std::move(*difference));
    if (const auto layers = layer_names(document), layers_back = layer_names(back); layers != layers_back)
        return std::unexpected(
            fmt::format("the layers ({}) came back as {}", joined(layers), joined(layers_back)));
    if (auto difference = item_difference(document, back, "layer", layer_of))
        return std::unexpected(std::move(*difference));
    if (auto difference = item_difference(document, back, "look", look_of))
        return std::unexpected(std::move(*difference));
    if (const auto tables = story_tables(document), tables_back = story_tables(back); tables != tables_back)
        return std::unexpected(
            fmt::format("the tables ({}) came back as {}", joined(tables), joined(tables_back)));
    if (auto difference = table_style_difference(document, back))
        return std::unexpected(std::move(*difference));
    return {};
}

}  // namespace layout::idml
