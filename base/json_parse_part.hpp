#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_parse.hpp"
#include "base/json_value.hpp"

namespace base::json {

// One value read out of a larger text, and the offset just past it.
struct ParsedPart {
    Value value;
    std::size_t end = 0;
};

// Parses the one value that starts at `offset` of `text`, after any white space, as the parse of the
// whole text would: `depth` arrays and objects are open around it and count towards the depth limit.
// Repeated keys keep their first position with the later value, as there, and are not reported. For
// readers that walk the outer levels of a large text themselves and read it one part at a time.
std::expected<ParsedPart, ParseError> parse_part(std::string_view text, std::size_t offset,
                                                 std::size_t depth);

// Reads the string that starts at `offset`, after any white space, into `out` as the parse of the whole
// text would read it; the offset just past it, or none when no well-formed string starts there.
std::optional<std::size_t> parse_string_part(std::string_view text, std::size_t offset, std::string& out);

namespace detail {
class Parser;
}

// `parse_part` and `parse_string_part` over one text, many times: the working buffers are kept from
// one call to the next, so a reader taking thousands of small parts does not allocate them each time.
// `skip` checks a value the way `part` would and builds nothing: the offset past it, or the same error.
class PartParser {
  public:
    explicit PartParser(std::string_view text);
    ~PartParser();
    PartParser(const PartParser&) = delete;
    PartParser& operator=(const PartParser&) = delete;

    std::expected<ParsedPart, ParseError> part(std::size_t offset, std::size_t depth);
    std::expected<std::size_t, ParseError> skip(std::size_t offset, std::size_t depth);
    std::optional<std::size_t> string(std::size_t offset, std::string& out);

  private:
    std::unique_ptr<detail::Parser> parser_;
};

}  // namespace base::json
