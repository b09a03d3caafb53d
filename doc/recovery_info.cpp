#include "doc/recovery_info.hpp"

#include <algorithm>
#include <limits>

#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "base/utf8.hpp"

namespace doc {

namespace {

std::optional<std::int64_t> whole_seconds(const base::json::Value& value) {
    if (value.is_i64()) return value.as_i64();
    if (value.is_u64() &&
        value.as_u64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value.as_u64());
    return std::nullopt;
}

// A string or null; none for anything else.
std::optional<std::optional<std::filesystem::path>> original_of(const base::json::Value& value) {
    if (value.is_null()) return std::optional<std::filesystem::path>();
    if (value.is_string()) return std::optional<std::filesystem::path>(std::string(value.as_string()));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> recovery_info_json(const RecoveryInfo& info) {
    std::string text = "{\n  \"name\": ";
    base::json::write_string(info.name, text);
    text += ",\n  \"original\": ";
    if (info.original) {
        const std::string original = info.original->string();
        if (!base::utf8::is_valid(original)) return std::nullopt;
        base::json::write_string(original, text);
    } else {
        text += "null";
    }
    text += ",\n  \"saved_at\": ";
    text += std::to_string(info.saved_at);
    text += "\n}";
    return text;
}

std::optional<RecoveryInfo> read_recovery_info(std::string_view text) {
    auto parsed = base::json::parse(text);
    if (!parsed) return std::nullopt;
    // A repeated key inside a skipped member does not touch the record's own fields.
    const auto& duplicates = parsed->duplicates;
    if (std::any_of(duplicates.begin(), duplicates.end(),
                    [](const base::json::DuplicateKey& d) { return d.object_path.empty(); }))
        return std::nullopt;
    const base::json::Value& root = parsed->value;
    RecoveryInfo info;
    if (root.is_array()) {
        const auto items = root.items();
        if (items.size() != 3 || !items[0].is_string()) return std::nullopt;
        auto original = original_of(items[1]);
        auto saved_at = whole_seconds(items[2]);
        if (!original || !saved_at) return std::nullopt;
        return RecoveryInfo{std::string(items[0].as_string()), std::move(*original), *saved_at};
    }
    if (!root.is_object()) return std::nullopt;
    const base::json::Value* name = root.find("name");
    const base::json::Value* saved_at = root.find("saved_at");
    if (name == nullptr || !name->is_string() || saved_at == nullptr) return std::nullopt;
    auto seconds = whole_seconds(*saved_at);
    if (!seconds) return std::nullopt;
    info.name = name->as_string();
    info.saved_at = *seconds;
    if (const base::json::Value* original = root.find("original")) {
        auto value = original_of(*original);
        if (!value) return std::nullopt;
        info.original = std::move(*value);
    }
    return info;
}

}  // namespace doc
