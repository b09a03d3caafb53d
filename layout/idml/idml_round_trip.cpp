#include "layout/idml/idml_round_trip.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/story_text.hpp"

namespace layout::idml {

std::vector<std::string> normalized_story_texts(const layout::model::Document& document) {
    std::vector<std::string> texts;
    for (const auto& story : document.stories) {
        const std::string lines = layout::model::story_text_lines(story->blocks);
        std::string joined;
        for (std::string_view word : split_space(lines)) {
            if (!joined.empty()) joined += ' ';
            joined += word;
        }
        texts.push_back(std::move(joined));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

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
            if (const auto* table = std::get_if<layout::model::Table>(&block))
                tables.push_back(fmt::format("table {}x{}", table->rows.size(), table->columns.size()));
        }
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

std::expected<void, std::string> check_idml_round_trip(const layout::model::Document& document) {
    auto bytes = write_idml(document);
    if (!bytes) return std::unexpected(std::string(layout::model::idml_error_text(bytes.error())));
    auto back = read_idml(std::move(*bytes));
    if (!back) return std::unexpected(std::string(layout::model::idml_error_text(back.error())));
    if (back->pages.size() != document.pages.size()) {
        return std::unexpected(
            fmt::format("{} pages came back as {}", document.pages.size(), back->pages.size()));
    }
    if (normalized_story_texts(document) != normalized_story_texts(*back)) {
        return std::unexpected(std::string("the text changed"));
    }
    const auto before = side_kinds(document);
    const auto after = side_kinds(*back);
    for (std::size_t s = 0; s < before.size() && s < after.size(); ++s) {
        if (before[s].second != after[s].second)
            return std::unexpected(fmt::format("the items of {} ({}) came back as {}", before[s].first,
                                               before[s].second,
                                               after[s].second.empty() ? "none" : after[s].second));
    }
    if (before.size() != after.size()) return std::unexpected(std::string("the page templates changed"));
    if (const auto tables = story_tables(document), tables_back = story_tables(*back); tables != tables_back)
        return std::unexpected(
            fmt::format("the tables ({}) came back as {}", joined(tables), joined(tables_back)));
    return {};
}

}  // namespace layout::idml
