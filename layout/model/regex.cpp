#include "layout/model/regex.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <fmt/format.h>

namespace layout::model {
namespace {

std::string engine_message(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0) return fmt::format("error {}", code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

std::string size_message() {
    return fmt::format("Compiled regex exceeds size limit of {} bytes.", kRegexSizeLimit);
}

}  // namespace

struct Regex::Engine {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    std::vector<std::pair<std::string, std::size_t>> names;  // in group order within one name

    ~Engine() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

struct RegexScratch::Data {
    pcre2_match_data* match = nullptr;
    pcre2_match_context* context = nullptr;  // the pattern's, with this search's start limit
    const pcre2_code* code = nullptr;
    ~Data() {
        pcre2_match_data_free(match);
        pcre2_match_context_free(context);
    }
};

RegexScratch::RegexScratch() : data_(std::make_unique<Data>()) {}
RegexScratch::~RegexScratch() = default;

Regex::Regex(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
Regex::~Regex() = default;

std::expected<std::shared_ptr<const Regex>, std::string> Regex::compile(std::string_view pattern,
                                                                        bool case_insensitive,
                                                                        const RegexLimits& limits) {
    // \C could end a match inside a character and so cut a UTF-8 sequence in two on replacement.
    std::uint32_t options =
        PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_BACKSLASH_C | PCRE2_USE_OFFSET_LIMIT;
    if (case_insensitive) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    auto engine = std::make_unique<Engine>();
    engine->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                 &error, &error_offset, nullptr);
    if (engine->code == nullptr) {
        // The engine cannot be told a size limit; its own ceiling for one pattern lies below ours.
        if (error == PCRE2_ERROR_PATTERN_TOO_LARGE) return std::unexpected(size_message());
        return std::unexpected(engine_message(error));
    }
    std::size_t size = 0;
    if (pcre2_pattern_info(engine->code, PCRE2_INFO_SIZE, &size) != 0 || size > kRegexSizeLimit) {
        return std::unexpected(size_message());
    }
    engine->context = pcre2_match_context_create(nullptr);
    if (engine->context == nullptr) return std::unexpected(engine_message(PCRE2_ERROR_NOMEMORY));
    pcre2_set_match_limit(engine->context, limits.match);
    pcre2_set_depth_limit(engine->context, limits.depth);
    pcre2_set_heap_limit(engine->context, kRegexHeapLimitKib);

    std::uint32_t name_count = 0;
    std::uint32_t entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(engine->code, PCRE2_INFO_NAMECOUNT, &name_count);
    pcre2_pattern_info(engine->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(engine->code, PCRE2_INFO_NAMETABLE, &table);
    for (std::uint32_t i = 0; i < name_count && table != nullptr; ++i) {
        const PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
        const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        engine->names.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    return std::shared_ptr<const Regex>(new Regex(std::move(engine)));
}

std::expected<std::optional<RegexMatch>, RegexLimitHit> Regex::find(std::string_view subject,
                                                                    std::size_t from, bool not_empty_at_from,
                                                                    bool subject_is_valid) const {
    RegexScratch scratch;
    return find(subject, from, not_empty_at_from, subject_is_valid, scratch);
}

std::expected<std::optional<RegexMatch>, RegexLimitHit> Regex::find(std::string_view subject,
                                                                    std::size_t from, bool not_empty_at_from,
                                                                    bool subject_is_valid,
                                                                    RegexScratch& scratch,
                                                                    std::size_t last_start) const {
    if (from > subject.size()) return std::nullopt;
    RegexScratch::Data& room = *scratch.data_;
    if (room.code != engine_->code) {
        pcre2_match_data_free(room.match);
        pcre2_match_context_free(room.context);
        room.match = pcre2_match_data_create_from_pattern(engine_->code, nullptr);
        room.context = pcre2_match_context_copy(engine_->context);
        room.code = room.match != nullptr && room.context != nullptr ? engine_->code : nullptr;
    }
    pcre2_match_data* data = room.match;
    if (room.code == nullptr) return std::unexpected(RegexLimitHit{engine_message(PCRE2_ERROR_NOMEMORY)});
    pcre2_set_offset_limit(room.context, last_start == kAnyStart ? PCRE2_UNSET : last_start);
    const int rc = pcre2_match(
        engine_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
        (not_empty_at_from ? PCRE2_NOTEMPTY_ATSTART : 0u) | (subject_is_valid ? PCRE2_NO_UTF_CHECK : 0u),
        data, room.context);
    if (rc == PCRE2_ERROR_NOMATCH || (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21)) {
        return std::nullopt;
    }
    if (rc < 0) return std::unexpected(RegexLimitHit{engine_message(rc)});
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    RegexMatch match;
    match.groups.reserve(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const PCRE2_SIZE start = ovector[2 * i];
        const PCRE2_SIZE end = ovector[2 * i + 1];
        if (start == PCRE2_UNSET || end == PCRE2_UNSET || start > end) {
            match.groups.emplace_back(RegexMatch::kUnset, RegexMatch::kUnset);
        } else {
            match.groups.emplace_back(start, end);
        }
    }
    if (!match.took_part(0)) return std::nullopt;
    return match;
}

std::optional<std::size_t> Regex::group_named(std::string_view name, const RegexMatch& match) const {
    std::optional<std::size_t> first;
    for (const auto& [entry, number] : engine_->names) {
        if (entry != name) continue;
        if (match.took_part(number)) return number;
        if (!first) first = number;
    }
    return first;
}

}  // namespace layout::model
