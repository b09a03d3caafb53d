// Any text either fails to parse with an error, or parses into a value whose compact and pretty
// texts parse back to an equal value and rewrite to the same bytes. Checking its first value
// without building it ends where reading it does, or fails with the same error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.hpp"
#include "base/json_parse_part.hpp"

namespace json = base::json;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    json::PartParser parts(text);
    auto read = parts.part(0, 0);
    auto skipped = parts.skip(0, 0);
    require(read.has_value() == skipped.has_value());
    if (read) {
        require(read->end == *skipped);
    } else {
        require(read.error().to_string() == skipped.error().to_string());
    }

    auto parsed = json::parse(text);
    if (!parsed) {
        require(!parsed.error().to_string().empty());
        return 0;
    }
    std::string compact = json::write_compact(parsed->value);
    auto again = json::parse(compact);
    require(again.has_value());
    require(again->value == parsed->value);
    require(again->duplicates.empty());
    require(json::write_compact(again->value) == compact);

    auto from_pretty = json::parse(json::write_pretty(parsed->value));
    require(from_pretty.has_value());
    require(from_pretty->value == parsed->value);

    json::Value copy = parsed->value;
    require(copy == parsed->value);
    return 0;
}
