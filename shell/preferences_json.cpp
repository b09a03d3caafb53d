#include "shell/preferences_json.hpp"

#include <array>

#include "base/json.hpp"
#include "base/try.hpp"
#include "shell/json_record.hpp"

namespace shell {
namespace {

namespace json = base::json;
using ReadResult = std::expected<void, json::ReadError>;

constexpr std::array<std::string_view, 3> appearance_names{"system", "light", "dark"};
constexpr std::array<std::string_view, 2> launch_names{"start_screen", "last_document"};
constexpr std::array<std::string_view, 5> unit_names{"millimetres", "centimetres", "inches", "points",
                                                     "picas"};
constexpr std::array<std::string_view, 7> language_names{"en", "de", "fr", "es", "hu", "sk", "ro"};

template <typename T, auto reader>
ReadResult read_into(const json::Value& value, T& field) {
    BASE_TRY_INTO(read, reader(value));
    field = *read;
    return {};
}

template <typename Enum, std::size_t N>
ReadResult read_enum(const json::Value& value, Enum& field, const std::array<std::string_view, N>& names) {
    BASE_TRY_INTO(index, read_name(value, names));
    field = static_cast<Enum>(*index);
    return {};
}

ReadResult read_language(const json::Value& value, std::optional<texts::Language>& field) {
    if (value.is_null()) {
        field.reset();
        return {};
    }
    texts::Language language{};
    if (auto read = read_enum(value, language, language_names); !read) return read;
    field = language;
    return {};
}

ReadResult read_recent_colors(const json::Value& value, RecentColors& field) {
    if (!value.is_array())
        return std::unexpected(json::ReadError::invalid_type(value, "an array of 6 colours"));
    if (value.size() != field.size()) {
        return std::unexpected(json::ReadError::invalid_length(value.size(), "an array of 6 colours"));
    }
    RecentColors colors{};
    for (std::size_t slot = 0; slot < colors.size(); ++slot) {
        const json::Value& color = value[slot];
        if (color.is_null()) continue;
        if (!color.is_array()) return std::unexpected(json::ReadError::invalid_type(color, "a colour"));
        if (color.size() != 3)
            return std::unexpected(json::ReadError::invalid_length(color.size(), "3 channels"));
        Rgb channels{};
        for (std::size_t c = 0; c < 3; ++c) {
            BASE_TRY_INTO(channel, json::read_u8(color[c]));
            channels[c] = *channel;
        }
        colors[slot] = channels;
    }
    field = colors;
    return {};
}

json::Value language_value(const std::optional<texts::Language>& language) {
    if (!language) return nullptr;
    return language_names[texts::record_index(*language)];
}

json::Value recent_colors_value(const RecentColors& colors) {
    json::Value slots = json::Value::array(colors.size());
    for (const auto& color : colors) {
        if (!color) {
            slots.push_back(nullptr);
            continue;
        }
        json::Value channels = json::Value::array(3);
        for (std::uint8_t channel : *color) channels.push_back(channel);
        slots.push_back(std::move(channels));
    }
    return slots;
}

// One preference: its key, how its value is read, and how it is written.
struct Field {
    std::string_view key;
    ReadResult (*read)(const json::Value&, Preferences&);
    json::Value (*write)(const Preferences&);
};

#define FOLVANE_BOOL_FIELD(name)                                                                           \
    Field {                                                                                                \
#name, [](const json::Value& v, Preferences& p) { return read_into<bool, json::read_bool>(v, p.name); }, \
            [](const Preferences& p) { return json::Value(p.name); } \
    }

constexpr std::array<Field, 26> fields{{
    {"appearance",
     [](const json::Value& v, Preferences& p) { return read_enum(v, p.appearance, appearance_names); },
     [](const Preferences& p) {
         return json::Value(appearance_names[static_cast<std::size_t>(p.appearance)]);
     }},
    {"language", [](const json::Value& v, Preferences& p) { return read_language(v, p.language); },
     [](const Preferences& p) { return language_value(p.language); }},
    {"on_launch",
     [](const json::Value& v, Preferences& p) { return read_enum(v, p.on_launch, launch_names); },
     [](const Preferences& p) { return json::Value(launch_names[static_cast<std::size_t>(p.on_launch)]); }},
    {"recent_limit",
     [](const json::Value& v, Preferences& p) {
         return read_into<std::uint64_t, json::read_u64>(v, p.recent_limit);
     },
     [](const Preferences& p) { return json::Value(p.recent_limit); }},
    FOLVANE_BOOL_FIELD(check_updates),
    {"recent_colors",
     [](const json::Value& v, Preferences& p) { return read_recent_colors(v, p.recent_colors); },
     [](const Preferences& p) { return recent_colors_value(p.recent_colors); }},
    FOLVANE_BOOL_FIELD(advanced),
    FOLVANE_BOOL_FIELD(welcomed),
    FOLVANE_BOOL_FIELD(reduce_motion),
    FOLVANE_BOOL_FIELD(show_guides),
    FOLVANE_BOOL_FIELD(rulers),
    FOLVANE_BOOL_FIELD(guides),
    FOLVANE_BOOL_FIELD(frame_edges),
    FOLVANE_BOOL_FIELD(baseline_grid),
    FOLVANE_BOOL_FIELD(hidden_chars),
    FOLVANE_BOOL_FIELD(snap),
    FOLVANE_BOOL_FIELD(threads),
    {"units", [](const json::Value& v, Preferences& p) { return read_enum(v, p.units, unit_names); },
     [](const Preferences& p) { return json::Value(unit_names[static_cast<std::size_t>(p.units)]); }},
    {"nudge",
     [](const json::Value& v, Preferences& p) { return read_into<double, json::read_f64>(v, p.nudge); },
     [](const Preferences& p) { return json::Value(p.nudge); }},
    {"min_ppi",
     [](const json::Value& v, Preferences& p) { return read_into<double, json::read_f64>(v, p.min_ppi); },
     [](const Preferences& p) { return json::Value(p.min_ppi); }},
    FOLVANE_BOOL_FIELD(hints),
    FOLVANE_BOOL_FIELD(backup_on_save),
    FOLVANE_BOOL_FIELD(spelling),
    {"panel_tab",
     [](const json::Value& v, Preferences& p) {
         return read_into<std::uint8_t, json::read_u8>(v, p.panel_tab);
     },
     [](const Preferences& p) { return json::Value(p.panel_tab); }},
    {"polygon_sides",
     [](const json::Value& v, Preferences& p) {
         return read_into<std::uint16_t, json::read_u16>(v, p.polygon_sides);
     },
     [](const Preferences& p) { return json::Value(p.polygon_sides); }},
    FOLVANE_BOOL_FIELD(star),
}};

#undef FOLVANE_BOOL_FIELD

constexpr std::array<std::string_view, 26> field_keys = [] {
    std::array<std::string_view, 26> keys{};
    for (std::size_t i = 0; i < fields.size(); ++i) keys[i] = fields[i].key;
    return keys;
}();

}  // namespace

std::expected<Preferences, StateFileError> read_preferences_json(std::string_view text) {
    BASE_TRY_INTO(root, parse_record(text, field_keys));
    Preferences preferences;
    if (root->is_array()) {
        if (root->size() > fields.size()) {
            return std::unexpected(StateFileError(json::ReadError::invalid_length(
                root->size(), json::struct_with_elements("Preferences", fields.size()))));
        }
        for (std::size_t i = 0; i < root->size(); ++i) {
            BASE_TRY(fields[i].read((*root)[i], preferences));
        }
        return preferences;
    }
    if (!root->is_object()) {
        return std::unexpected(StateFileError(json::ReadError::invalid_type(*root, "struct Preferences")));
    }
    for (const Field& field : fields) {
        if (const json::Value* value = root->find(field.key)) {
            BASE_TRY(field.read(*value, preferences));
        }
    }
    return preferences;
}

std::string preferences_json(const Preferences& preferences) {
    json::Value object = json::Value::object(fields.size());
    for (const Field& field : fields) object.insert(field.key, field.write(preferences));
    return json::write_pretty(object);
}

std::string shell_settings_json(const ShellSettings& shell, const Preferences& kept) {
    return preferences_json(with_shell_settings(kept, shell));
}

}  // namespace shell
