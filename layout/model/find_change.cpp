#include "layout/model/find_change.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

constexpr std::string_view kEscaped = "#$&()*+-.?[\\]^{|}~";

std::string escape_literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (kEscaped.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// CR LF and a lone CR become LF, as wherever text enters a story.
std::string unify_line_breaks(std::string text) {
    if (text.find('\r') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

enum class Walk { Go, Stop };

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

std::expected<void, PatternError> past(const Deadline& deadline) {
    if (deadline && std::chrono::steady_clock::now() >= *deadline)
        return std::unexpected(PatternError{"the search takes too long"});
    return {};
}

// Within a deadline, the starts one search step may try: each start is held to the step limit, so a
// stretch of them takes a few tens of milliseconds at most, however long the paragraph.
constexpr std::size_t kStartsPerStep = 512;

// Hands each non-empty match of one paragraph that covers no inline object to `on_match(text, match)`;
// stopped between matches, and between stretches of a long paragraph, once past the deadline.
template <typename OnMatch>
std::expected<Walk, PatternError> search_paragraph(const Para& para, const Regex& regex, OnMatch& on_match,
                                                   const Deadline& deadline) {
    const std::string text = paragraph_text(para);
    // Checked once here rather than by the engine on every step, which would cost the whole text each time.
    if (!base::utf8::is_valid(text)) return Walk::Go;
    std::size_t from = 0;
    bool not_empty = false;
    RegexScratch scratch;
    while (from <= text.size()) {
        BASE_TRY(past(deadline));
        const std::size_t last_start = deadline ? from + kStartsPerStep : Regex::kAnyStart;
        auto found = regex.find(text, from, not_empty, true, scratch, last_start);
        if (!found) return std::unexpected(PatternError{found.error().message});
        if (!found->has_value()) {
            if (last_start >= text.size()) break;
            // Nothing starts in this stretch: the next one begins at the character after it.
            from = last_start + 1;
            while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
            not_empty = false;
            continue;
        }
        const RegexMatch& match = **found;
        if (match.end() > match.start()) {
            const std::string_view matched(text.data() + match.start(), match.end() - match.start());
            if (matched.find(kObjectReplacement) == std::string_view::npos &&
                on_match(text, match) == Walk::Stop) {
                return Walk::Stop;
            }
        }
        // An empty match at `from` is passed over on the next try, so the walk always moves on.
        from = match.end();
        not_empty = true;
    }
    return Walk::Go;
}

// Every paragraph in document order; `on_match(place, story, text, match)`; stopped once past the deadline.
template <typename OnMatch>
std::expected<void, PatternError> search_stories(const StoryList& stories, const Regex& regex,
                                                 OnMatch&& on_match,
                                                 const Deadline& deadline = std::nullopt) {
    for (const base::Cow<Story>& story : stories) {
        std::size_t b = 0;
        for (const Block& block : story->blocks) {
            const std::size_t at = b++;
            const Para* para = std::get_if<Para>(&block);
            // A paragraph without runs holds no match: a story of many such is walked at a glance.
            if (para && para->runs.empty()) continue;
            if (auto late = past(deadline); !late) return late;
            if (para) {
                auto visit = [&](const std::string& text, const RegexMatch& match) {
                    return on_match(ParaPlace{BlockPara{at}}, story->id, text, match);
                };
                BASE_TRY_INTO(walked, search_paragraph(*para, regex, visit, deadline));
                if (*walked == Walk::Stop) return {};
                continue;
            }
            const Table& table = std::get<Table>(block);
            for (std::size_t c = 0; c < table.cells.size(); ++c) {
                const auto& paragraphs = table.cells[c].paragraphs;
                for (std::size_t p = 0; p < paragraphs.size(); ++p) {
                    if (auto late = past(deadline); !late) return late;
                    auto visit = [&](const std::string& text, const RegexMatch& match) {
                        return on_match(ParaPlace{CellPara{at, c, p}}, story->id, text, match);
                    };
                    BASE_TRY_INTO(walked, search_paragraph(paragraphs[p], regex, visit, deadline));
                    if (*walked == Walk::Stop) return {};
                }
            }
        }
    }
    return {};
}

// Walks the replacement as filling it reads it: `on_text` for each stretch written as it is,
// `on_group` for each reference to a group that took part in the match.
template <typename OnText, typename OnGroup>
void walk_group_references(std::string_view replacement, const Regex& regex, const RegexMatch& match,
                           OnText&& on_text, OnGroup&& on_group) {
    const auto write_group = [&](std::string_view name) {
        std::optional<std::size_t> group;
        if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            std::size_t number = 0;
            bool fits = true;
            for (char c : name) {
                if (number > (RegexMatch::kUnset - 9) / 10) fits = false;
                number = number * 10 + static_cast<std::size_t>(c - '0');
            }
            if (fits) group = number;
        } else {
            group = regex.group_named(name, match);
        }
        if (group && match.took_part(*group)) on_group(*group);
    };
    std::size_t i = 0;
    while (i < replacement.size()) {
        const std::size_t dollar = replacement.find('$', i);
        if (dollar == std::string_view::npos || dollar + 1 >= replacement.size()) {
            on_text(replacement.substr(i));
            return;
        }
        if (dollar > i) on_text(replacement.substr(i, dollar - i));
        i = dollar;
        if (replacement[i + 1] == '$') {
            on_text(replacement.substr(i, 1));
            i += 2;
            continue;
        }
        if (replacement[i + 1] == '{') {
            const std::size_t close = replacement.find('}', i + 2);
            if (close != std::string_view::npos && close > i + 2) {
                write_group(replacement.substr(i + 2, close - i - 2));
                i = close + 1;
                continue;
            }
            on_text(replacement.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < replacement.size() && is_name_char(replacement[j])) ++j;
        if (j == i + 1) {
            on_text(replacement.substr(i, 1));
            ++i;
            continue;
        }
        write_group(replacement.substr(i + 1, j - i - 1));
        i = j;
    }
}

// What a stretch of text comes to once its line breaks are made one each (CR LF, CR and LF), as
// unify_line_breaks makes them; stretches add up without being joined.
struct TextTally {
    std::int64_t chars = 0;  // code points, a CR LF counting as one
    std::size_t breaks = 0;
    bool starts_with_lf = false;
    bool ends_with_cr = false;
    bool empty = true;

    static TextTally of(std::string_view text) {
        TextTally t;
        if (text.empty()) return t;
        std::size_t pairs = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
            ++pairs;
        t.chars = static_cast<std::int64_t>(base::utf8::count_code_points(text) - pairs);
        t.breaks =
            static_cast<std::size_t>(std::ranges::count(text, '\r') + std::ranges::count(text, '\n')) - pairs;
        t.starts_with_lf = text.front() == '\n';
        t.ends_with_cr = text.back() == '\r';
        t.empty = false;
        return t;
    }
    void add(const TextTally& next) {
        if (next.empty) return;
        chars += next.chars;
        breaks += next.breaks;
        // A CR LF split between the two stretches is one break.
        if (ends_with_cr && next.starts_with_lf) {
            --chars;
            --breaks;
        }
        if (empty) starts_with_lf = next.starts_with_lf;
        ends_with_cr = next.ends_with_cr;
        empty = false;
    }
};

// The replacement filled from the match's groups, tallied without being built: a group named many times
// is counted once, so a long match repeated thousands of times costs its length, not the product.
TextTally filled_tally(std::string_view replacement, const Regex& regex, const RegexMatch& match,
                       std::string_view subject) {
    TextTally whole;
    std::vector<std::optional<TextTally>> groups(match.groups.size());
    walk_group_references(
        replacement, regex, match, [&](std::string_view text) { whole.add(TextTally::of(text)); },
        [&](std::size_t group) {
            if (!groups[group]) {
                const auto [start, end] = match.groups[group];
                groups[group] = TextTally::of(subject.substr(start, end - start));
            }
            whole.add(*groups[group]);
        });
    return whole;
}

struct Edit {
    TextMatch match;
    std::string matched;
    std::string replacement;
};

// The paragraph list a place names, and the index in it; none when the story no longer has it.
std::optional<std::pair<std::vector<Para>*, std::size_t>> cell_paragraphs(Story& story, const CellPara& at) {
    if (at.block >= story.blocks.size()) return std::nullopt;
    Table* table = std::get_if<Table>(&story.blocks.make_mut(at.block));
    if (table == nullptr || at.cell >= table->cells.size()) return std::nullopt;
    auto& paragraphs = table->cells[at.cell].paragraphs;
    if (at.paragraph >= paragraphs.size()) return std::nullopt;
    return std::pair{&paragraphs, static_cast<std::size_t>(at.paragraph)};
}

// Step 5 of a change: the run in which the match begins takes the replacement, later runs lose their part of
// the span, and runs left empty go.
void replace_span(Para& para, std::size_t start, std::size_t end, std::string_view replacement) {
    std::vector<Run> out;
    out.reserve(para.runs.size());
    std::size_t position = 0;
    bool placed = false;
    for (Run& run : para.runs) {
        const std::size_t run_start = position;
        const std::size_t run_end = position + run.length();
        position = run_end;
        if (run.special || run_start >= end || run_end <= start) {
            out.push_back(std::move(run));
            continue;
        }
        std::string text(run.text, 0, start > run_start ? start - run_start : 0);
        if (!placed) text += replacement;
        placed = true;
        if (end < run_end) text += std::string_view(run.text).substr(end - run_start);
        if (text.empty()) continue;
        run.text = std::move(text);
        out.push_back(std::move(run));
    }
    para.runs = std::move(out);
}

// Breaks a paragraph after each line feed the replacement placed at `start`; the new paragraphs copy its
// style, settings, list, decoration and extras. Returns them in order.
std::vector<Para> split_at_line_feeds(Para& para, std::size_t start, std::string_view replacement) {
    std::vector<Para> tails;
    for (std::size_t i = replacement.size(); i-- > 0;) {
        if (replacement[i] != '\n') continue;
        const std::size_t feed = start + i;
        const std::size_t k = split_run_at(para, feed + 1);
        Para tail;
        tail.style = para.style;
        tail.props = para.props;
        tail.list = para.list;
        tail.decor = para.decor;
        tail.extra = para.extra;
        tail.runs.assign(std::make_move_iterator(para.runs.begin() + static_cast<std::ptrdiff_t>(k)),
                         std::make_move_iterator(para.runs.end()));
        para.runs.resize(k);
        if (!para.runs.empty() && !para.runs.back().special && !para.runs.back().text.empty() &&
            para.runs.back().text.back() == '\n') {
            para.runs.back().text.pop_back();
            if (para.runs.back().text.empty()) para.runs.pop_back();
        }
        tails.push_back(std::move(tail));
    }
    std::reverse(tails.begin(), tails.end());
    return tails;
}

// Applies one edit to a paragraph whose text still holds the matched bytes at the match's place; gives the
// paragraphs its line breaks split off, or none when the paragraph no longer fits the match.
std::optional<std::vector<Para>> apply_edit(Para& para, const Edit& edit) {
    const std::string text = paragraph_text(para);
    const std::size_t start = edit.match.start;
    const std::size_t end = edit.match.end;
    if (end > text.size() || std::string_view(text).substr(start, end - start) != edit.matched) {
        return std::nullopt;
    }
    replace_span(para, start, end, edit.replacement);
    if (edit.replacement.find('\n') == std::string::npos) return std::vector<Para>{};
    return split_at_line_feeds(para, start, edit.replacement);
}

bool apply_to_story(Story& story, const Edit& edit) {
    if (const BlockPara* at = std::get_if<BlockPara>(&edit.match.place)) {
        if (at->block >= story.blocks.size()) return false;
        Para* para = std::get_if<Para>(&story.blocks.make_mut(at->block));
        if (para == nullptr) return false;
        auto tails = apply_edit(*para, edit);
        if (!tails) return false;
        auto where = story.blocks.begin() + static_cast<std::ptrdiff_t>(at->block) + 1;
        story.blocks.insert(where, std::make_move_iterator(tails->begin()),
                            std::make_move_iterator(tails->end()));
        return true;
    }
    auto found = cell_paragraphs(story, std::get<CellPara>(edit.match.place));
    if (!found) return false;
    auto& [paragraphs, index] = *found;
    auto tails = apply_edit((*paragraphs)[index], edit);
    if (!tails) return false;
    auto where = paragraphs->begin() + static_cast<std::ptrdiff_t>(index) + 1;
    paragraphs->insert(where, std::make_move_iterator(tails->begin()), std::make_move_iterator(tails->end()));
    return true;
}

}  // namespace

std::string PatternError::to_string() const {
    return fmt::format("the search pattern is not valid: {}", message);
}

std::expected<std::shared_ptr<const Regex>, std::string> compile_find_pattern(std::string_view find,
                                                                              const FindOptions& options,
                                                                              const RegexLimits& limits) {
    std::string pattern = options.pattern ? std::string(find) : escape_literal(find);
    if (options.whole_word) pattern = fmt::format("\\b(?:{})\\b", pattern);
    return Regex::compile(pattern, !options.case_sensitive, limits);
}

std::expected<std::size_t, PatternError> count_matches(const StoryList& stories, std::string_view find,
                                                       const FindOptions& options, const RegexLimits& limits,
                                                       std::chrono::steady_clock::time_point deadline) {
    auto measured = measure_replacement(stories, find, {}, options, limits, deadline);
    if (!measured) return std::unexpected(std::move(measured.error()));
    return measured->matches;
}

std::expected<ReplacementSize, PatternError> measure_replacement(
    const StoryList& stories, std::string_view find, std::string_view replacement, const FindOptions& options,
    const RegexLimits& limits, std::chrono::steady_clock::time_point deadline) {
    ReplacementSize size;
    if (find.empty()) return size;
    auto regex = compile_find_pattern(find, options, limits);
    if (!regex) return std::unexpected(PatternError{regex.error()});
    // Counted as replace_all fills each match's replacement, without filling it.
    const TextTally literal = TextTally::of(replacement);
    const bool fills = options.pattern && !replacement.empty();
    auto searched = search_stories(
        stories, **regex,
        [&](const ParaPlace&, Id, const std::string& text, const RegexMatch& m) {
            const std::string_view matched = std::string_view(text).substr(m.start(), m.end() - m.start());
            const TextTally filled = fills ? filled_tally(replacement, **regex, m, text) : literal;
            size.new_paragraphs += filled.breaks;
            size.added_chars += filled.chars - static_cast<std::int64_t>(filled.breaks) -
                                static_cast<std::int64_t>(base::utf8::count_code_points(matched));
            return ++size.matches >= kMostMatches ? Walk::Stop : Walk::Go;
        },
        deadline);
    if (!searched) return std::unexpected(searched.error());
    return size;
}

std::expected<std::vector<TextMatch>, PatternError> find_matches(const StoryList& stories,
                                                                 std::string_view find,
                                                                 const FindOptions& options) {
    std::vector<TextMatch> matches;
    if (find.empty()) return matches;
    auto regex = compile_find_pattern(find, options);
    if (!regex) return std::unexpected(PatternError{regex.error()});
    auto searched = search_stories(
        stories, **regex, [&](const ParaPlace& place, Id story, const std::string&, const RegexMatch& m) {
            matches.push_back(TextMatch{place, story, m.start(), m.end()});
            return matches.size() >= kMostMatches ? Walk::Stop : Walk::Go;
        });
    if (!searched) return std::unexpected(searched.error());
    return matches;
}

std::expected<std::uint64_t, PatternError> replace_all(StoryList& stories, std::string_view find,
                                                       std::string_view replacement,
                                                       const FindOptions& options) {
    if (find.empty()) return 0;
    auto regex = compile_find_pattern(find, options);
    if (!regex) return std::unexpected(PatternError{regex.error()});
    // Groups are filled from the text as it was found, before any match of the paragraph is changed.
    std::vector<Edit> edits;
    const std::string literal = unify_line_breaks(std::string(replacement));
    auto searched = search_stories(
        stories, **regex,
        [&](const ParaPlace& place, Id story, const std::string& text, const RegexMatch& m) {
            Edit edit;
            edit.match = TextMatch{place, story, m.start(), m.end()};
            edit.matched = text.substr(m.start(), m.end() - m.start());
            edit.replacement = options.pattern
                                   ? unify_line_breaks(fill_group_references(replacement, **regex, m, text))
                                   : literal;
            edits.push_back(std::move(edit));
            return edits.size() >= kMostMatches ? Walk::Stop : Walk::Go;
        });
    if (!searched) return std::unexpected(searched.error());

    std::uint64_t count = 0;
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        auto story = std::find_if(stories.begin(), stories.end(),
                                  [&](const base::Cow<Story>& s) { return s->id == edit->match.story; });
        if (story == stories.end()) continue;
        if (apply_to_story(stories.make_mut(story.index()).make_mut(), *edit)) ++count;
    }
    return count;
}

std::string fill_group_references(std::string_view replacement, const Regex& regex, const RegexMatch& match,
                                  std::string_view subject) {
    std::string out;
    out.reserve(replacement.size());
    walk_group_references(
        replacement, regex, match, [&](std::string_view text) { out += text; },
        [&](std::size_t group) {
            const auto [start, end] = match.groups[group];
            out += subject.substr(start, end - start);
        });
    return out;
}

}  // namespace layout::model
