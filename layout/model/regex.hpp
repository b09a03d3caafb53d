#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layout::model {

// Bounds on what one pattern may cost: its compiled size, and the memory and steps of one match.
inline constexpr std::size_t kRegexSizeLimit = 1048576;
inline constexpr std::uint32_t kRegexHeapLimitKib = 1024;
inline constexpr std::uint32_t kRegexMatchLimit = 1000000;
inline constexpr std::uint32_t kRegexDepthLimit = 100000;

// The steps and depth one search step may take; a caller that cannot wait long asks for less.
struct RegexLimits {
    std::uint32_t match = kRegexMatchLimit;
    std::uint32_t depth = kRegexDepthLimit;
};

// The byte spans of a match's groups, group 0 being the whole match; a group that took no part is unset.
struct RegexMatch {
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
    std::vector<std::pair<std::size_t, std::size_t>> groups;

    std::size_t start() const { return groups[0].first; }
    std::size_t end() const { return groups[0].second; }
    bool took_part(std::size_t group) const { return group < groups.size() && groups[group].first != kUnset; }
};

// What a search step gives when a limit stops it: the engine's message.
struct RegexLimitHit {
    std::string message;
};

// Room for the results of one search step, reused over the steps of a search.
class RegexScratch {
  public:
    RegexScratch();
    ~RegexScratch();
    RegexScratch(const RegexScratch&) = delete;
    RegexScratch& operator=(const RegexScratch&) = delete;

  private:
    friend class Regex;
    struct Data;
    std::unique_ptr<Data> data_;
};

// A compiled UTF-8 pattern with Unicode classes, `$` only at the very end, and the limits above. Read-only
// once made, so one pattern may be shared between threads.
class Regex {
  public:
    // The engine's message for a refused pattern.
    static std::expected<std::shared_ptr<const Regex>, std::string> compile(std::string_view pattern,
                                                                            bool case_insensitive,
                                                                            const RegexLimits& limits = {});

    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // The leftmost match starting at or after `from`; with `not_empty_at_from`, an empty match at `from` is
    // passed over. None when nothing matches or the subject is not valid UTF-8. A caller that searches one
    // subject many times checks it once (base::utf8::is_valid) and passes `subject_is_valid`, with `from`
    // on a character boundary.
    std::expected<std::optional<RegexMatch>, RegexLimitHit> find(std::string_view subject, std::size_t from,
                                                                 bool not_empty_at_from,
                                                                 bool subject_is_valid = false) const;
    // With `last_start`, only a match that begins at or before that offset counts, and the engine tries
    // no later start: a caller that keeps to a deadline searches a long subject a stretch at a time.
    static constexpr std::size_t kAnyStart = static_cast<std::size_t>(-1);
    std::expected<std::optional<RegexMatch>, RegexLimitHit> find(std::string_view subject, std::size_t from,
                                                                 bool not_empty_at_from,
                                                                 bool subject_is_valid, RegexScratch& scratch,
                                                                 std::size_t last_start = kAnyStart) const;

    // The group with this name that took part in the match (the first one when names repeat); none when
    // there is no such group.
    std::optional<std::size_t> group_named(std::string_view name, const RegexMatch& match) const;

  private:
    struct Engine;
    explicit Regex(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> engine_;
};

}  // namespace layout::model
