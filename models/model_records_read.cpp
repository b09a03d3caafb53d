#include "models/model_records_read.hpp"

#include <fmt/format.h>

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "models/toml_message.hpp"

namespace models {
namespace {

struct Fault {
    toml::source_position at;
    std::string reason;
};

template <typename T>
using Read = std::expected<T, Fault>;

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

// One key of a record: its name, whether it must be given, and how its value is read.
template <typename R>
struct Field {
    std::string_view key;
    bool required;
    Read<void> (*read)(R& record, const toml::node& node);
};

template <typename R, auto member>
Read<void> text_field(R& record, const toml::node& node) {
    return assign(record.*member, read_text(node));
}

template <typename R, auto member, typename T>
Read<void> unsigned_field(R& record, const toml::node& node) {
    static constexpr std::string_view names[] = {"u8", "u32", "u64"};
    constexpr std::size_t name = sizeof(T) == 1 ? 0 : sizeof(T) == 4 ? 1 : 2;
    return assign(record.*member, read_unsigned<T>(node, names[name]));
}

// Reads a table into a record, its keys in the order of the text; then names the first missing
// required key in declaration order.
template <typename R, std::size_t N>
Read<R> read_record(const toml::table& table, const std::array<Field<R>, N>& fields) {
    std::array<std::string_view, N> keys;
    std::ranges::transform(fields, keys.begin(), &Field<R>::key);
    R record;
    std::array<bool, N> seen{};
    for (const auto& [key, node] : entries_in_text_order(table)) {
        const auto* found = std::ranges::find(keys, key->str());
        if (found == keys.end()) {
            return std::unexpected(Fault{key->source().begin, fmt::format("unknown field `{}`, expected {}",
                                                                          key->str(), one_of(keys))});
        }
        const auto index = static_cast<std::size_t>(found - keys.begin());
        seen[index] = true;
        BASE_TRY(fields[index].read(record, *node));
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].required && !seen[i]) {
            return std::unexpected(Fault{table.source().begin, fmt::format("missing field `{}`", keys[i])});
        }
    }
    return record;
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
        BASE_TRY_INTO(read, read_element(*table));
        out.push_back(std::move(*read));
    }
    return out;
}

Read<ModelFile> read_file(const toml::table& table);
Read<Model> read_model(const toml::table& table);

Read<void> kind_field(Model& model, const toml::node& node) {
    return assign(model.kind, read_kind(node));
}

Read<void> files_field(Model& model, const toml::node& node) {
    return assign(model.file, read_sequence<ModelFile>(node, "struct ModelFile", read_file));
}

Read<void> models_field(ModelList& list, const toml::node& node) {
    return assign(list.model, read_sequence<Model>(node, "struct Model", read_model));
}

using F = ModelFile;
constexpr std::array<Field<F>, 8> file_fields{{
    {"name", true, text_field<F, &F::name>},
    {"platform", false, text_field<F, &F::platform>},
    {"size", true, unsigned_field<F, &F::size, std::uint64_t>},
    {"sha256", true, text_field<F, &F::sha256>},
    {"upstream", false, text_field<F, &F::upstream>},
    {"archive", false, text_field<F, &F::archive>},
    {"archive_sha256", false, text_field<F, &F::archive_sha256>},
    {"member", false, text_field<F, &F::member>},
}};

using M = Model;
constexpr std::array<Field<M>, 11> model_fields{{
    {"id", true, text_field<M, &M::id>},
    {"name", true, text_field<M, &M::name>},
    {"version", true, text_field<M, &M::version>},
    {"kind", true, kind_field},
    {"quality", false, unsigned_field<M, &M::quality, std::uint8_t>},
    {"needs", false, text_field<M, &M::needs>},
    {"licence", true, text_field<M, &M::licence>},
    {"weights_licence", true, text_field<M, &M::weights_licence>},
    {"project", true, text_field<M, &M::project>},
    {"source", true, text_field<M, &M::source>},
    {"file", true, files_field},
}};

using L = ModelList;
constexpr std::array<Field<L>, 3> list_fields{{
    {"format", true, unsigned_field<L, &L::format, std::uint32_t>},
    {"base_url", true, text_field<L, &L::base_url>},
    {"model", true, models_field},
}};

Read<ModelFile> read_file(const toml::table& table) {
    return read_record(table, file_fields);
}
Read<Model> read_model(const toml::table& table) {
    return read_record(table, model_fields);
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
    auto list = read_record(root, list_fields);
    if (!list)
        return std::unexpected(
            toml_message(text, list.error().at.line, list.error().at.column, list.error().reason));
    return std::move(*list);
}

}  // namespace models
