#include "quirel_app/ai/approval_texts.hpp"

#include <algorithm>
#include <string_view>

#include "base/utf8.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_text.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "shell/ai/approval.hpp"
#include "texts/areas/ai_tools.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/plural_catalogue.hpp"

namespace quirel_app::ai {

namespace {

namespace model = layout::model;
using texts::fill_placeholders;

const texts::AiToolsTexts& text() {
    return texts::current_texts<texts::AiToolsTexts>();
}

std::string number(std::uint64_t n) {
    return std::to_string(n);
}

std::string style_name(const model::ParagraphStyle& style) {
    return editor::style_display_name(style.id, style.name);
}

// The pages as their count and their runs ("86 pages: 1, 5-89"), each page once. A list too long
// for the dialog ends in "…" after the last run that fits, so that no run is shown cut.
std::string counted_pages(const model::Document& document, std::span<const std::size_t> pages) {
    std::vector<std::size_t> sorted(pages.begin(), pages.end());
    std::ranges::sort(sorted);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<std::string> runs;
    for (std::size_t at = 0; at < sorted.size();) {
        std::size_t end = at;
        while (end + 1 < sorted.size() && sorted[end + 1] == sorted[end] + 1) ++end;
        runs.push_back(end == at ? model::page_label(document, sorted[at])
                                 : model::page_label(document, sorted[at]) + "-" +
                                       model::page_label(document, sorted[end]));
        at = end + 1;
    }
    const std::string count = texts::plural_text(texts::current_texts<texts::PluralCatalogue>().pages,
                                                 static_cast<std::uint32_t>(sorted.size()));
    const auto line = [&](std::size_t shown) {
        std::string list;
        for (std::size_t i = 0; i < shown; ++i) list += (i == 0 ? "" : ", ") + runs[i];
        if (shown < runs.size()) list += shown == 0 ? "\u2026" : ", \u2026";
        return fill_placeholders(text().ai_tool_pages_list, {{"count", count}, {"pages", list}});
    };
    std::string whole = line(runs.size());
    if (base::utf8::count_code_points(whole) <= shell::ai::approval::max_preview_characters) return whole;
    std::size_t low = 0;
    std::size_t high = runs.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (base::utf8::count_code_points(line(mid)) <= shell::ai::approval::max_preview_characters) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return line(low);
}

std::string template_line(const model::Master* page_template) {
    if (!page_template) return std::string(text().ai_tool_no_template);
    return fill_placeholders(text().ai_tool_on_template, {{"template", page_template->name}});
}

// The text's lines as they will become paragraphs.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == text.size()) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace

ApprovalTexts place_text_texts(const PlaceTextArgs& args, const model::ParagraphStyle& style,
                               std::size_t paragraphs, const model::Story& story) {
    const bool append = args.mode == PlaceMode::append;
    ApprovalTexts texts{fill_placeholders(append ? text().ai_tool_place_append : text().ai_tool_place_replace,
                                          {{"frame", number(args.frame)}}),
                        {fill_placeholders(text().ai_tool_paragraphs_in_style,
                                           {{"count", number(paragraphs)}, {"style", style_name(style)}})},
                        lines_of(args.text)};
    // The frame is one of the story's: what goes is the text of all of them.
    if (!append) {
        const std::size_t words =
            layout::compose::count_words_chars(model::story_text_lines(story.blocks)).words;
        texts.changes.push_back(fill_placeholders(
            text().ai_tool_place_replaces_story,
            {{"words", texts::plural_text(texts::current_texts<texts::PluralCatalogue>().words,
                                          static_cast<std::uint32_t>(words))}}));
    }
    return texts;
}

ApprovalTexts style_texts(std::uint64_t story, std::uint64_t first, std::uint64_t last,
                          const model::ParagraphStyle& style) {
    return {fill_placeholders(text().ai_tool_style_summary, {{"first", number(first)},
                                                             {"last", number(last)},
                                                             {"story", number(story)},
                                                             {"style", style_name(style)}}),
            {},
            {}};
}

ApprovalTexts insert_pages_texts(const model::Document& document, std::optional<std::size_t> after,
                                 std::uint64_t count, const model::Master* page_template) {
    std::string summary = after ? fill_placeholders(text().ai_tool_insert_after,
                                                    {{"page", model::page_label(document, *after)}})
                                : std::string(text().ai_tool_insert_first);
    return {std::move(summary),
            {fill_placeholders(text().ai_tool_page_count, {{"count", number(count)}}),
             template_line(page_template)},
            {}};
}

ApprovalTexts delete_pages_texts(const model::Document& document, std::span<const std::size_t> pages) {
    return {std::string(text().ai_tool_delete_summary), {counted_pages(document, pages)}, {}};
}

ApprovalTexts template_texts(const model::Document& document, std::span<const std::size_t> pages,
                             const model::Master* page_template) {
    return {std::string(text().ai_tool_template_summary),
            {counted_pages(document, pages), template_line(page_template)},
            {}};
}

ApprovalTexts replace_texts(const ReplaceArgs& args, std::size_t matches) {
    std::vector<std::string> changes{
        fill_placeholders(text().ai_tool_match_count, {{"count", number(matches)}})};
    if (args.pattern) changes.emplace_back(text().ai_tool_find_is_pattern);
    return {std::string(text().ai_tool_replace_summary),
            std::move(changes),
            {fill_placeholders(text().ai_tool_find_line, {{"text", args.find}}),
             fill_placeholders(text().ai_tool_replace_line, {{"text", args.replace}})}};
}

ApprovalTexts export_texts(ExportPreset preset) {
    const std::string_view presets[] = {text().ai_tool_preset_home, text().ai_tool_preset_print_shop,
                                        text().ai_tool_preset_screen};
    return {std::string(text().ai_tool_export_summary),
            {std::string(presets[static_cast<std::size_t>(preset) % 3]),
             std::string(text().ai_tool_export_choose)},
            {}};
}

}  // namespace quirel_app::ai
