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

void add_kinds(const std::vector<layout::model::Item>& items, std::string& out) {
    for (const layout::model::Item& item : items) {
        if (const auto* group = layout::model::as_group(item)) {
            out += "group(";
            add_kinds(group->items, out);
            out += ") ";
        } else if (layout::model::as_text_frame(item)) {
            out += "text ";
        } else if (layout::model::as_image_frame(item)) {
            out += "image ";
        } else {
            out += "shape ";
        }
    }
}

}  // namespace

std::string item_kinds(const std::vector<layout::model::Item>& items) {
    std::string kinds;
    add_kinds(items, kinds);
    if (!kinds.empty()) kinds.pop_back();
    return kinds;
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
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const std::string before = item_kinds(*document.pages[p].items);
        const std::string after = item_kinds(*back->pages[p].items);
        if (before != after)
            return std::unexpected(fmt::format("the items of page {} ({}) came back as {}", p + 1, before,
                                               after.empty() ? "none" : after));
    }
    return {};
}

}  // namespace layout::idml
