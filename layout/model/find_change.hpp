#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/cow.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/regex.hpp"
#include "layout/model/story.hpp"

namespace layout::model {

struct FindOptions {
    bool case_sensitive = false;
    bool whole_word = false;
    bool pattern = false;  // the find text is a regular expression; the replacement may name its groups
    friend bool operator==(const FindOptions&, const FindOptions&) = default;
};

// Paragraph block `block` of a story.
struct BlockPara {
    std::uint64_t block = 0;
    friend bool operator==(const BlockPara&, const BlockPara&) = default;
};
// Paragraph `paragraph` of cell `cell` (in the table's cell list) of the table that is block `block`.
struct CellPara {
    std::uint64_t block = 0;
    std::uint64_t cell = 0;
    std::uint64_t paragraph = 0;
    friend bool operator==(const CellPara&, const CellPara&) = default;
};

// Variants in order: BlockPara, CellPara.
using ParaPlace = std::variant<BlockPara, CellPara>;

// A match: byte offsets into the paragraph's text (an inline object counting as U+FFFC); end > start.
struct TextMatch {
    ParaPlace place;
    Id story = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    friend bool operator==(const TextMatch&, const TextMatch&) = default;
};

// A find text the engine refused, or a search it stopped at one of its limits.
struct PatternError {
    std::string message;  // the engine's
    std::string to_string() const;
    friend bool operator==(const PatternError&, const PatternError&) = default;
};

inline constexpr std::size_t kMostMatches = 100000;

// The find text as a compiled pattern: escaped when it is not a pattern, wrapped in word boundaries for whole
// words, case-insensitive unless case matters. The engine's message when it refuses it.
std::expected<std::shared_ptr<const Regex>, std::string> compile_find_pattern(std::string_view find,
                                                                              const FindOptions& options,
                                                                              const RegexLimits& limits = {});

// Every non-empty match in document order (stories, then blocks, table cells by their paragraphs), at most
// 100000; matches covering an inline object are left out. An empty find text finds nothing.
std::expected<std::vector<TextMatch>, PatternError> find_matches(const StoryList& stories,
                                                                 std::string_view find,
                                                                 const FindOptions& options);

// How many matches find_matches gives, searched within the limits; a search still going at the
// deadline (looked at between matches, and every few hundred characters of a long paragraph) stops
// with "the search takes too long".
std::expected<std::size_t, PatternError> count_matches(const StoryList& stories, std::string_view find,
                                                       const FindOptions& options, const RegexLimits& limits,
                                                       std::chrono::steady_clock::time_point deadline);

// What replace_all would do, found without doing it: the matches, the paragraphs the replacement's line
// breaks would add and the characters it would add (negative when the text gets shorter), a line break
// counting as none.
struct ReplacementSize {
    std::size_t matches = 0;
    std::size_t new_paragraphs = 0;
    std::int64_t added_chars = 0;
    friend bool operator==(const ReplacementSize&, const ReplacementSize&) = default;
};

// Searched as count_matches searches, within the limits and the deadline.
std::expected<ReplacementSize, PatternError> measure_replacement(
    const StoryList& stories, std::string_view find, std::string_view replacement, const FindOptions& options,
    const RegexLimits& limits, std::chrono::steady_clock::time_point deadline);

// Replaces every match at once, keeping the format of the text around it; a replacement with line breaks
// splits its paragraph. Returns the number replaced; on an error nothing is changed.
std::expected<std::uint64_t, PatternError> replace_all(StoryList& stories, std::string_view find,
                                                       std::string_view replacement,
                                                       const FindOptions& options);

// The replacement with "$n", "$name", "${...}" filled from the match's groups of `subject`; "$$" is one "$",
// and a "$" that starts no reference stays as it is.
std::string fill_group_references(std::string_view replacement, const Regex& regex, const RegexMatch& match,
                                  std::string_view subject);

}  // namespace layout::model
