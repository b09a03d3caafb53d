#include "ai_bridge/tool_catalogue.hpp"

#include <array>

#include "ai_bridge/tool_schemas.hpp"

namespace ai_bridge {

namespace {

constexpr std::uint8_t reads = 0;
constexpr std::uint8_t changes = tool_changes_document;
constexpr std::uint8_t changes_and_writes = tool_changes_document | tool_writes_file;

constexpr std::array<ToolSpec, 14> catalogue = {{
    {"app_status", "App status",
     "The open documents, the one the user is looking at, its pages, stories, text that does not fit and the "
     "print check.",
     schemas::no_args, reads},
    {"list_pages", "List pages",
     "Every page: number as shown, page template, size in points and how many items it has; and every page "
     "template with its prefix.",
     schemas::no_args, reads},
    {"list_frames", "List frames",
     "The text frames, picture frames and shapes on a page (or every page): id, kind, page, bounds in "
     "points, "
     "story and a text excerpt.",
     schemas::page_args, reads},
    {"list_stories", "List stories",
     "Every story (text that flows through one or more frames): id, frames, words, whether it fits, and its "
     "beginning.",
     schemas::no_args, reads},
    {"list_styles", "List styles", "The paragraph and character styles: id and name.", schemas::no_args,
     reads},
    {"check_spelling", "Check spelling",
     "Words the system spell checker does not know, with their story, paragraph (from 0) and up to three "
     "suggestions. At most 200.",
     schemas::no_args, reads},
    {"get_story_text", "Get story text", "The paragraphs of a story with their paragraph style ids.",
     schemas::story_args, reads},
    {"place_text", "Place text",
     "Puts text into a text frame's story, in place of its text or after it. One undo step.",
     schemas::place_text_args, changes},
    {"apply_paragraph_style", "Apply paragraph style",
     "Gives paragraphs of a story a paragraph style. One undo step.", schemas::style_args, changes},
    {"insert_pages", "Insert pages", "Adds pages after a page, on a page template. One undo step.",
     schemas::insert_pages_args, changes},
    {"delete_pages", "Delete pages",
     "Deletes pages and what is on them; text flowing through them goes on in the other frames. One undo "
     "step.",
     schemas::pages_args, changes},
    {"apply_template", "Apply page template",
     "Puts pages on a page template (master page), or on none. One undo step.", schemas::template_args,
     changes},
    {"replace_text", "Find and replace",
     "Replaces every match of a text or pattern in all stories. One undo step.", schemas::replace_args,
     changes},
    {"export_pdf", "Export PDF", "Exports the document as a PDF. The user chooses where to save it.",
     schemas::export_args, changes_and_writes},
}};

}  // namespace

std::span<const ToolSpec> tool_catalogue() {
    return catalogue;
}

const ToolSpec* find_tool(std::string_view name) {
    for (const auto& tool : catalogue) {
        if (tool.name == name) return &tool;
    }
    return nullptr;
}

std::vector<std::string> tool_names() {
    std::vector<std::string> names;
    names.reserve(catalogue.size());
    for (const auto& tool : catalogue) names.emplace_back(tool.name);
    return names;
}

}  // namespace ai_bridge
