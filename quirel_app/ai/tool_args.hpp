#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_value.hpp"

// The tools' argument records, each read from a call's JSON arguments under the field names of the
// tool's schema. A reader's error is the reason an assistant is told.
namespace quirel_app::ai {

struct NoArgs {
    friend bool operator==(const NoArgs&, const NoArgs&) = default;
};

struct PageArgs {
    std::optional<std::uint64_t> page;  // none: every page
    friend bool operator==(const PageArgs&, const PageArgs&) = default;
};

struct StoryArgs {
    std::uint64_t story = 0;
    friend bool operator==(const StoryArgs&, const StoryArgs&) = default;
};

enum class PlaceMode : std::uint8_t { replace, append };

struct PlaceTextArgs {
    std::uint64_t frame = 0;
    std::string text;
    PlaceMode mode = PlaceMode::replace;
    std::string style = "body";  // the style plain text gets on Paste
    friend bool operator==(const PlaceTextArgs&, const PlaceTextArgs&) = default;
};

struct StyleArgs {
    std::uint64_t story = 0;
    std::string style;
    std::uint64_t first = 0;
    std::optional<std::uint64_t> last;  // none: the story's last paragraph
    friend bool operator==(const StyleArgs&, const StyleArgs&) = default;
};

struct InsertPagesArgs {
    std::optional<std::uint64_t> after;  // none: before the first page
    std::uint64_t count = 1;
    std::optional<std::uint64_t> page_template;  // none: the template of the page they follow
    friend bool operator==(const InsertPagesArgs&, const InsertPagesArgs&) = default;
};

struct PagesArgs {
    std::vector<std::uint64_t> pages;
    friend bool operator==(const PagesArgs&, const PagesArgs&) = default;
};

struct TemplateArgs {
    std::vector<std::uint64_t> pages;
    std::optional<std::uint64_t> page_template;  // null: no template
    friend bool operator==(const TemplateArgs&, const TemplateArgs&) = default;
};

struct ReplaceArgs {
    std::string find;
    std::string replace;
    bool case_sensitive = false;
    bool whole_word = false;
    bool pattern = false;
    friend bool operator==(const ReplaceArgs&, const ReplaceArgs&) = default;
};

// The preset's number is the export kind's.
enum class ExportPreset : std::uint8_t { home = 0, print_shop = 1, screen = 2 };

struct ExportArgs {
    ExportPreset preset = ExportPreset::home;
    friend bool operator==(const ExportArgs&, const ExportArgs&) = default;
};

// Limits shared by the readers and the schemas.
inline constexpr std::uint64_t most_new_pages = 100;
inline constexpr std::size_t most_page_indices = 10000;
inline constexpr std::size_t most_text_chars = 200000;
inline constexpr std::size_t most_find_chars = 10000;

template <typename T>
using ArgsRead = std::expected<T, std::string>;

ArgsRead<NoArgs> read_no_args(const base::json::Value& arguments);
ArgsRead<PageArgs> read_page_args(const base::json::Value& arguments);
ArgsRead<StoryArgs> read_story_args(const base::json::Value& arguments);
ArgsRead<PlaceTextArgs> read_place_text_args(const base::json::Value& arguments);
ArgsRead<StyleArgs> read_style_args(const base::json::Value& arguments);
ArgsRead<InsertPagesArgs> read_insert_pages_args(const base::json::Value& arguments);
ArgsRead<PagesArgs> read_pages_args(const base::json::Value& arguments);
ArgsRead<TemplateArgs> read_template_args(const base::json::Value& arguments);
ArgsRead<ReplaceArgs> read_replace_args(const base::json::Value& arguments);
ArgsRead<ExportArgs> read_export_args(const base::json::Value& arguments);

// Any tool's record, read by its tool's reader.
using ToolArgs = std::variant<NoArgs, PageArgs, StoryArgs, PlaceTextArgs, StyleArgs, InsertPagesArgs,
                              PagesArgs, TemplateArgs, ReplaceArgs, ExportArgs>;

// The record of the catalogue's tool of that name; an unknown name reads as NoArgs.
ArgsRead<ToolArgs> read_tool_args(std::string_view tool, const base::json::Value& arguments);

}  // namespace quirel_app::ai
