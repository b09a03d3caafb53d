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

// The two reads above for many parts of one text, sharing their scratch space, and a third that
// checks a value the way `read` would and builds nothing: the offset past it, or the same error.
class PartReader {
  public:
    explicit PartReader(std::string_view text);
    ~PartReader();
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    std::expected<ParsedPart, ParseError> read(std::size_t offset, std::size_t depth);
    std::expected<std::size_t, ParseError> skip(std::size_t offset, std::size_t depth);
    std::optional<std::size_t> string(std::size_t offset, std::string& out);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace base::json
