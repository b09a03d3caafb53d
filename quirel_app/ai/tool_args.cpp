#include "quirel_app/ai/tool_args.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <unordered_set>

#include "base/json_read.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

namespace quirel_app::ai {

namespace {

using base::json::ReadError;
using base::json::Value;

constexpr std::size_t any_length = static_cast<std::size_t>(-1);

std::unexpected<std::string> refuse(const ReadError& error) {
    return std::unexpected(error.to_string());
}

// The object's members, each named by the record; a missing or null argument object is an empty one.
class Fields {
  public:
    static ArgsRead<Fields> of(const Value& arguments, std::span<const std::string_view> names) {
        static const Value empty = Value::object();
        if (arguments.is_null()) return Fields(empty);
        if (!arguments.is_object()) return refuse(ReadError::invalid_type(arguments, "an object"));
        for (const auto& member : arguments.members()) {
            if (names.empty())
                return std::unexpected(fmt::format("unknown field `{}`, this tool takes none", member.key()));
            if (std::find(names.begin(), names.end(), member.key()) == names.end())
                return refuse(ReadError::unknown_field(member.key(), names));
        }
        return Fields(arguments);
    }

    const Value* find(std::string_view key) const { return object_.find(key); }

  private:
    explicit Fields(const Value& object) : object_(object) {}
    const Value& object_;
};

ArgsRead<std::uint64_t> integer(const Value& value, std::uint64_t least, std::uint64_t most) {
    auto n = base::json::read_u64(value);
    if (!n) return refuse(n.error());
    if (*n < least || *n > most)
        return refuse(ReadError::invalid_value(value, fmt::format("an integer from {} to {}", least, most)));
    return *n;
}

ArgsRead<std::uint64_t> index_field(const Fields& fields, std::string_view key) {
    const Value* value = fields.find(key);
    if (value == nullptr) return refuse(ReadError::missing_field(key));
    auto n = base::json::read_u64(*value);
    if (!n) return refuse(n.error());
    return *n;
}

ArgsRead<std::optional<std::uint64_t>> optional_index(const Fields& fields, std::string_view key,
                                                      bool null_allowed = false) {
    const Value* value = fields.find(key);
    if (value == nullptr || (null_allowed && value->is_null())) return std::nullopt;
    auto n = base::json::read_u64(*value);
    if (!n) return refuse(n.error());
    return std::optional(*n);
}

// A text of `least` to `most` characters (Unicode scalar values).
ArgsRead<std::string> text_field(const Value& value, std::size_t least, std::size_t most) {
    auto text = base::json::read_string(value);
    if (!text) return refuse(text.error());
    const std::size_t chars = base::utf8::count_code_points(*text);
    if (chars < least || chars > most)
        return refuse(ReadError::invalid_length(
            chars, most == any_length ? fmt::format("at least {} characters", least)
                                      : fmt::format("from {} to {} characters", least, most)));
    return std::string(*text);
}

ArgsRead<std::string> required_text(const Fields& fields, std::string_view key, std::size_t least,
                                    std::size_t most) {
    const Value* value = fields.find(key);
    if (value == nullptr) return refuse(ReadError::missing_field(key));
    return text_field(*value, least, most);
}

ArgsRead<bool> flag(const Fields& fields, std::string_view key) {
    const Value* value = fields.find(key);
    if (value == nullptr) return false;
    auto b = base::json::read_bool(*value);
    if (!b) return refuse(b.error());
    return *b;
}

// One of the names, or `fallback` when the field is absent.
ArgsRead<std::size_t> choice(const Fields& fields, std::string_view key,
                             std::span<const std::string_view> names, std::size_t fallback) {
    const Value* value = fields.find(key);
    if (value == nullptr) return fallback;
    auto text = base::json::read_string(*value);
    if (!text) return refuse(text.error());
    const auto it = std::find(names.begin(), names.end(), *text);
    if (it == names.end()) return refuse(ReadError::unknown_variant(*text, names));
    return static_cast<std::size_t>(it - names.begin());
}

// One to most_page_indices page indices, none twice.
ArgsRead<std::vector<std::uint64_t>> page_list(const Fields& fields) {
    const Value* value = fields.find("pages");
    if (value == nullptr) return refuse(ReadError::missing_field("pages"));
    if (!value->is_array()) return refuse(ReadError::invalid_type(*value, "a sequence"));
    const auto items = value->items();
    if (items.empty() || items.size() > most_page_indices)
        return refuse(
            ReadError::invalid_length(items.size(), fmt::format("from 1 to {} pages", most_page_indices)));
    std::vector<std::uint64_t> pages;
    pages.reserve(items.size());
    std::unordered_set<std::uint64_t> seen;
    for (const Value& item : items) {
        auto n = base::json::read_u64(item);
        if (!n) return refuse(n.error());
        if (!seen.insert(*n).second) return refuse(ReadError::invalid_value(item, "each page once"));
        pages.push_back(*n);
    }
    return pages;
}

}  // namespace

ArgsRead<NoArgs> read_no_args(const Value& arguments) {
    BASE_TRY_INTO(fields, Fields::of(arguments, {}));
    return NoArgs{};
}

ArgsRead<PageArgs> read_page_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 1> names{"page"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    BASE_TRY_INTO(page, optional_index(*fields, "page"));
    return PageArgs{*page};
}

ArgsRead<StoryArgs> read_story_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 1> names{"story"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    BASE_TRY_INTO(story, index_field(*fields, "story"));
    return StoryArgs{*story};
}

ArgsRead<PlaceTextArgs> read_place_text_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 4> names{"frame", "text", "mode", "style"};
    static constexpr std::array<std::string_view, 2> modes{"replace", "append"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    PlaceTextArgs args;
    BASE_TRY_INTO(frame, index_field(*fields, "frame"));
    args.frame = *frame;
    BASE_TRY_INTO(text, required_text(*fields, "text", 0, most_text_chars));
    args.text = std::move(*text);
    BASE_TRY_INTO(mode, choice(*fields, "mode", modes, 0));
    args.mode = static_cast<PlaceMode>(*mode);
    if (const Value* style = fields->find("style")) {
        BASE_TRY_INTO(id, text_field(*style, 1, any_length));
        args.style = std::move(*id);
    }
    return args;
}

ArgsRead<StyleArgs> read_style_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 4> names{"story", "style", "first", "last"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    StyleArgs args;
    BASE_TRY_INTO(story, index_field(*fields, "story"));
    args.story = *story;
    BASE_TRY_INTO(style, required_text(*fields, "style", 1, any_length));
    args.style = std::move(*style);
    BASE_TRY_INTO(first, optional_index(*fields, "first"));
    args.first = first->value_or(0);
    BASE_TRY_INTO(last, optional_index(*fields, "last"));
    args.last = *last;
    return args;
}

ArgsRead<InsertPagesArgs> read_insert_pages_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 3> names{"after", "count", "template"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    InsertPagesArgs args;
    BASE_TRY_INTO(after, optional_index(*fields, "after"));
    args.after = *after;
    if (const Value* count = fields->find("count")) {
        BASE_TRY_INTO(n, integer(*count, 1, most_new_pages));
        args.count = *n;
    }
    BASE_TRY_INTO(page_template, optional_index(*fields, "template"));
    args.page_template = *page_template;
    return args;
}

ArgsRead<PagesArgs> read_pages_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 1> names{"pages"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    BASE_TRY_INTO(pages, page_list(*fields));
    return PagesArgs{std::move(*pages)};
}

ArgsRead<TemplateArgs> read_template_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 2> names{"pages", "template"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    BASE_TRY_INTO(pages, page_list(*fields));
    if (fields->find("template") == nullptr)
        return std::unexpected(ReadError::missing_field("template").to_string());
    BASE_TRY_INTO(page_template, optional_index(*fields, "template", true));
    return TemplateArgs{std::move(*pages), *page_template};
}

ArgsRead<ReplaceArgs> read_replace_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 5> names{"find", "replace", "case_sensitive", "whole_word",
                                                           "pattern"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    ReplaceArgs args;
    BASE_TRY_INTO(find, required_text(*fields, "find", 1, most_find_chars));
    args.find = std::move(*find);
    BASE_TRY_INTO(replace, required_text(*fields, "replace", 0, most_find_chars));
    args.replace = std::move(*replace);
    for (auto [key, field] :
         {std::pair{"case_sensitive", &ReplaceArgs::case_sensitive},
          std::pair{"whole_word", &ReplaceArgs::whole_word}, std::pair{"pattern", &ReplaceArgs::pattern}}) {
        BASE_TRY_INTO(b, flag(*fields, key));
        args.*field = *b;
    }
    return args;
}

ArgsRead<ExportArgs> read_export_args(const Value& arguments) {
    static constexpr std::array<std::string_view, 1> names{"preset"};
    static constexpr std::array<std::string_view, 3> presets{"home", "print_shop", "screen"};
    BASE_TRY_INTO(fields, Fields::of(arguments, names));
    BASE_TRY_INTO(preset, choice(*fields, "preset", presets, 0));
    return ExportArgs{static_cast<ExportPreset>(*preset)};
}

namespace {

template <typename T>
ArgsRead<ToolArgs> widen(ArgsRead<T> read) {
    if (!read) return std::unexpected(std::move(read.error()));
    return ToolArgs(std::move(*read));
}

}  // namespace

ArgsRead<ToolArgs> read_tool_args(std::string_view tool, const Value& arguments) {
    if (tool == "list_frames") return widen(read_page_args(arguments));
    if (tool == "get_story_text") return widen(read_story_args(arguments));
    if (tool == "place_text") return widen(read_place_text_args(arguments));
    if (tool == "apply_paragraph_style") return widen(read_style_args(arguments));
    if (tool == "insert_pages") return widen(read_insert_pages_args(arguments));
    if (tool == "delete_pages") return widen(read_pages_args(arguments));
    if (tool == "apply_template") return widen(read_template_args(arguments));
    if (tool == "replace_text") return widen(read_replace_args(arguments));
    if (tool == "export_pdf") return widen(read_export_args(arguments));
    return widen(read_no_args(arguments));
}

}  // namespace quirel_app::ai
