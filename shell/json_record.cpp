#include "shell/json_record.hpp"

#include <algorithm>

#include "base/try.hpp"

namespace shell {

std::expected<base::json::Value, StateFileError> parse_record(std::string_view text,
                                                              std::span<const std::string_view> keys) {
    auto parsed = base::json::parse(text);
    if (!parsed) return std::unexpected(StateFileError(parsed.error()));
    for (const base::json::DuplicateKey& duplicate : parsed->duplicates) {
        const bool own = duplicate.object_path.empty();  // the record's object, not a skipped value
        if (own && std::ranges::find(keys, duplicate.key) != keys.end()) {
            return std::unexpected(StateFileError(base::json::ReadError::duplicate_field(duplicate.key)));
        }
    }
    return std::move(parsed->value);
}

std::expected<std::size_t, base::json::ReadError> read_name(const base::json::Value& value,
                                                            std::span<const std::string_view> names) {
    BASE_TRY_INTO(text, base::json::read_string(value));
    const auto found = std::ranges::find(names, *text);
    if (found == names.end()) return std::unexpected(base::json::ReadError::unknown_variant(*text, names));
    return static_cast<std::size_t>(found - names.begin());
}

}  // namespace shell
