#include "models/model_records_read.hpp"

#include <fmt/format.h>

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "models/toml_message.hpp"

namespace models {
namespace {

struct Fault {
    toml::source_position at;
    std::string reason;
};

template <typename T>
using Read = std::expected<T, Fault>;

constexpr std::array<std::string_view, 3> list_keys{"format", "base_url", "model"};
constexpr std::array<std::string_view, 11> model_keys{"id",      "name",   "version", "kind",
                                                      "quality", "needs",  "licence", "weights_licence",
                                                      "project", "source", "file"};
constexpr std::array<std::string_view, 8> file_keys{"name",     "platform", "size",           "sha256",
                                                    "upstream", "archive",  "archive_sha256", "member"};
constexpr std::array<std::string_view, 6> kind_names{"speech",   "subject",   "people",
                                                     "language", "translate", "runtime"};

std::string one_of(std::span<const std::string_view> names) {
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
    return out;
}

std::string describe(const toml::node& node) {
    if (const auto* s = node.as_string()) return fmt::format("string \"{}\"", s->get());
    if (const auto* i = node.as_integer()) return fmt::format("integer `{}`", i->get());
    if (const auto* f = node.as_floating_point()) return fmt::format("floating point `{}`", f->get());
    if (const auto* b = node.as_boolean()) return fmt::format("boolean `{}`", b->get());
    if (node.is_array()) return "sequence";
    return "map";  // a table, a date, a time or a date-time
}

Fault invalid_type(const toml::node& node, std::string_view expected) {
    return {node.source().begin, fmt::format("invalid type: {}, expected {}", describe(node), expected)};
}

Read<std::string> read_text(const toml::node& node) {
    if (const auto* s = node.as_string()) return s->get();
    return std::unexpected(invalid_type(node, "a string"));
}

template <typename T>
Read<T> read_unsigned(const toml::node& node, std::string_view expected) {
    const auto* i = node.as_integer();
    if (i == nullptr) return std::unexpected(invalid_type(node, expected));
    const std::int64_t value = i->get();
    if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max()) {
        return std::unexpected(Fault{
            node.source().begin, fmt::format("invalid value: integer `{}`, expected {}", value, expected)});
    }
    return static_cast<T>(value);
}

Read<ModelKind> read_kind(const toml::node& node) {
    const auto* s = node.as_string();
    // The table form of a variant is not taken: a catalogue writes the name.
    if (s == nullptr) return std::unexpected(invalid_type(node, "enum ModelKind"));
    const auto* found = std::ranges::find(kind_names, std::string_view(s->get()));
    if (found == kind_names.end()) {
        return std::unexpected(Fault{node.source().begin, fmt::format("unknown variant `{}`, expected {}",
                                                                      s->get(), one_of(kind_names))});
    }
    return static_cast<ModelKind>(found - kind_names.begin());
}

// The table's entries in the order of the text, so the first fault named is the first one written.
std::vector<std::pair<const toml::key*, const toml::node*>> entries_in_text_order(const toml::table& table) {
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    for (const auto& [key, node] : table) entries.emplace_back(&key, &node);
    std::ranges::sort(entries, [](const auto& a, const auto& b) {
        const auto& pa = a.first->source().begin;
        const auto& pb = b.first->source().begin;
        return std::pair(pa.line, pa.column) < std::pair(pb.line, pb.column);
    });
    return entries;
}

// Reads a table's keys into a record: `read_field(index, node)` fills the field of that key.
template <std::size_t N, typename F>
Read<void> read_table(const toml::table& table, const std::array<std::string_view, N>& keys,
                      std::span<const bool> required, F&& read_field) {
    std::array<bool, N> seen{};
    for (const auto& [key, node] : entries_in_text_order(table)) {
        const auto* found = std::ranges::find(keys, key->str());
        if (found == keys.end()) {
            return std::unexpected(Fault{key->source().begin, fmt::format("unknown field `{}`, expected {}",
                                                                          key->str(), one_of(keys))});
        }
        const auto index = static_cast<std::size_t>(found - keys.begin());
        seen[index] = true;
        if (auto read = read_field(index, *node); !read) return read;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (required[i] && !seen[i]) {
            return std::unexpected(Fault{table.source().begin, fmt::format("missing field `{}`", keys[i])});
        }
    }
    return {};
}

// Each element of an array of tables, read by `read_element`.
template <typename T, typename F>
Read<std::vector<T>> read_sequence(const toml::node& node, std::string_view element, F&& read_element) {
    const auto* array = node.as_array();
    if (array == nullptr) return std::unexpected(invalid_type(node, "a sequence"));
    std::vector<T> out;
    out.reserve(array->size());
    for (const toml::node& item : *array) {
        const auto* table = item.as_table();
        if (table == nullptr) return std::unexpected(invalid_type(item, element));
        auto read = read_element(*table);
        if (!read) return std::unexpected(std::move(read.error()));
        out.push_back(std::move(*read));
    }
    return out;
}

template <typename T>
Read<void> assign(T& field, Read<T> value) {
    if (!value) return std::unexpected(std::move(value.error()));
    field = std::move(*value);
    return {};
}

template <typename T>
Read<void> assign(std::optional<T>& field, Read<T> value) {
    if (!value) return std::unexpected(std::move(value.error()));
    field = std::move(*value);
    return {};
}

Read<ModelFile> read_file(const toml::table& table) {
    static constexpr std::array<bool, 8> required{true, false, true, true, false, false, false, false};
    ModelFile file;
    auto read =
        read_table(table, file_keys, required, [&](std::size_t index, const toml::node& node) -> Read<void> {
            switch (index) {
                case 0:
                    return assign(file.name, read_text(node));
                case 1:
                    return assign(file.platform, read_text(node));
                case 2:
                    return assign(file.size, read_unsigned<std::uint64_t>(node, "u64"));
                case 3:
                    return assign(file.sha256, read_text(node));
                case 4:
                    return assign(file.upstream, read_text(node));
                case 5:
                    return assign(file.archive, read_text(node));
                case 6:
                    return assign(file.archive_sha256, read_text(node));
                default:
                    return assign(file.member, read_text(node));
            }
        });
    if (!read) return std::unexpected(std::move(read.error()));
    return file;
}

Read<Model> read_model(const toml::table& table) {
    static constexpr std::array<bool, 11> required{true, true, true, true, false, false,
                                                   true, true, true, true, true};
    Model model;
    auto read =
        read_table(table, model_keys, required, [&](std::size_t index, const toml::node& node) -> Read<void> {
            switch (index) {
                case 0:
                    return assign(model.id, read_text(node));
                case 1:
                    return assign(model.name, read_text(node));
                case 2:
                    return assign(model.version, read_text(node));
                case 3:
                    return assign(model.kind, read_kind(node));
                case 4:
                    return assign(model.quality, read_unsigned<std::uint8_t>(node, "u8"));
                case 5:
                    return assign(model.needs, read_text(node));
                case 6:
                    return assign(model.licence, read_text(node));
                case 7:
                    return assign(model.weights_licence, read_text(node));
                case 8:
                    return assign(model.project, read_text(node));
                case 9:
                    return assign(model.source, read_text(node));
                default:
                    return assign(model.file, read_sequence<ModelFile>(node, "struct ModelFile", read_file));
            }
        });
    if (!read) return std::unexpected(std::move(read.error()));
    return model;
}

Read<ModelList> read_list(const toml::table& table) {
    static constexpr std::array<bool, 3> required{true, true, true};
    ModelList list;
    auto read =
        read_table(table, list_keys, required, [&](std::size_t index, const toml::node& node) -> Read<void> {
            switch (index) {
                case 0:
                    return assign(list.format, read_unsigned<std::uint32_t>(node, "u32"));
                case 1:
                    return assign(list.base_url, read_text(node));
                default:
                    return assign(list.model, read_sequence<Model>(node, "struct Model", read_model));
            }
        });
    if (!read) return std::unexpected(std::move(read.error()));
    return list;
}

std::string parse_reason(std::string_view description) {
    // The reader names a repeated key by what it would redefine; the catalogue's readers call it so.
    if (description.find("redefin") != std::string_view::npos) return "duplicate key";
    return std::string(description);
}

}  // namespace

std::expected<ModelList, std::string> read_model_records(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        const auto& at = error.source().begin;
        return std::unexpected(toml_message(text, at.line, at.column, parse_reason(error.description())));
    }
    auto list = read_list(root);
    if (!list)
        return std::unexpected(
            toml_message(text, list.error().at.line, list.error().at.column, list.error().reason));
    return std::move(*list);
}

}  // namespace models
