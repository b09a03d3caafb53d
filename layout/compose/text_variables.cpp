#include "layout/compose/text_variables.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "layout/compose/page_labels.hpp"
#include "layout/model/numbering.hpp"
#include "layout/model/regex.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"
#include "text_engine/word_check.hpp"

namespace layout::compose {
namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::size_t kCrossRefCharacters = 2000;
constexpr std::size_t kKeyCharacters = 200;
constexpr std::size_t kGrepStyles = 32;
constexpr std::size_t kGrepRanges = 10000;
constexpr std::size_t kPatternBytes = 500;
constexpr std::uint32_t kMostCount = std::numeric_limits<std::uint32_t>::max();

template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

void count_up(std::uint32_t& counter) {
    if (counter < kMostCount) ++counter;
}

// The first `count` characters of the text.
std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return text.substr(0, pos);
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string with_line_separators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            out += kLineSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

std::string date_text(const std::string& pattern, const CompositionDate& date) {
    std::string out = replace_all(pattern, "yyyy", fmt::format("{:04}", date.year));
    out = replace_all(std::move(out), "MM", fmt::format("{:02}", date.month));
    return replace_all(std::move(out), "dd", fmt::format("{:02}", date.day));
}

std::string cross_ref_text(const model::CrossRef& ref, const VariableValues& values) {
    const auto found = values.find(VariableKey{cross_ref_key(ref.target), 0});
    if (found == values.end()) return std::string(first_characters(ref.missing, kCrossRefCharacters));
    const std::string_view stored = found->second;
    const std::size_t unit = stored.find('\x1F');
    const std::string_view page_part = stored.substr(0, unit);
    const std::string_view text_part =
        unit == std::string_view::npos ? std::string_view{} : stored.substr(unit + 1);
    const std::string_view pattern = ref.template_;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 6, "{page}") == 0) {
            out += page_part;
            i += 6;
        } else if (pattern.compare(i, 6, "{text}") == 0) {
            out += text_part;
            i += 6;
        } else {
            out += pattern[i++];
        }
    }
    return std::string(first_characters(out, kCrossRefCharacters));
}

std::string section_marker_text(const model::Document& document, std::uint64_t page) {
    const model::Section* section = numbering_section(document.sections, page);
    return section ? section->marker : std::string();
}

std::string page_number_text(const model::Document& document, model::PageNumberKind kind,
                             std::uint64_t page) {
    const std::uint64_t count = document.pages.size();
    switch (kind) {
        case model::PageNumberKind::Current:
            return page_label(document.sections, page);
        case model::PageNumberKind::Next:
            return page + 1 < count ? page_label(document.sections, page + 1) : std::string();
        case model::PageNumberKind::Previous:
            return page == 0 ? std::string() : page_label(document.sections, page - 1);
        case model::PageNumberKind::Count:
            return std::to_string(count);
    }
    return {};
}

const model::TextVariable* find_variable(const model::Document& document, std::string_view name) {
    for (const model::TextVariable& variable : document.variables) {
        if (variable.name == name) return &variable;
    }
    return nullptr;
}

bool varies_by_page(const model::TextVariable& variable) {
    return std::holds_alternative<model::RunningHeader>(variable.kind) ||
           std::holds_alternative<model::SectionMarker>(variable.kind);
}

std::string variable_text(const model::Document& document, const CompositionJob& job,
                          const model::TextVariable& variable, std::uint64_t page,
                          const VariableValues& values) {
    return std::visit(Overloaded{
                          [&](const model::TitleVariable&) { return document.info.title; },
                          [&](const model::AuthorVariable&) { return document.info.author; },
                          [&](const model::FileNameVariable&) { return job.file_name; },
                          [&](const model::DateVariable& date) { return date_text(date.format, job.date); },
                          [&](const model::RunningHeader& header) {
                              const auto found = values.find(VariableKey{header.style, page});
                              return found == values.end() ? std::string() : found->second;
                          },
                          [&](const model::SectionMarker&) { return section_marker_text(document, page); },
                          [&](const model::CustomVariable& custom) { return custom.text; },
                      },
                      variable.kind);
}

// Compiled patterns of this thread, by pattern text; refused patterns are remembered as null.
std::shared_ptr<const model::Regex> cached_regex(const std::string& pattern) {
    if (pattern.empty() || pattern.size() > kPatternBytes) return nullptr;
    thread_local std::unordered_map<std::string, std::shared_ptr<const model::Regex>> cache;
    if (const auto found = cache.find(pattern); found != cache.end()) return found->second;
    constexpr std::size_t kMostCached = 256;
    if (cache.size() >= kMostCached) cache.clear();
    auto compiled = model::Regex::compile(pattern, false);
    std::shared_ptr<const model::Regex> regex = compiled ? *compiled : nullptr;
    cache.emplace(pattern, regex);
    return regex;
}

bool is_sentence_end(char32_t c) {
    return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026';
}

// Where a nested style that starts at `start` ends.
std::size_t nested_end(std::string_view text, std::size_t start, const model::NestedStyle& nested) {
    const std::size_t count = std::clamp<std::size_t>(nested.count, 1, 1000);
    std::size_t pos = start;
    switch (nested.until) {
        case model::NestedUntil::Words: {
            std::size_t words = 0;
            bool in_word = false;
            while (pos < text.size()) {
                std::size_t next = pos;
                const char32_t c = base::utf8::next(text, next);
                const bool white = text_engine::is_white_space(c);
                if (white && in_word && ++words == count) return pos;
                in_word = !white;
                pos = next;
            }
            return text.size();
        }
        case model::NestedUntil::Characters:
            for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
            return pos;
        case model::NestedUntil::Sentence:
        case model::NestedUntil::Colon:
            while (pos < text.size()) {
                const char32_t c = base::utf8::next(text, pos);
                if (nested.until == model::NestedUntil::Sentence ? is_sentence_end(c) : c == U':') return pos;
            }
            return text.size();
        case model::NestedUntil::Tab: {
            const std::size_t tab = text.find('\t', start);
            return tab == std::string_view::npos ? text.size() : tab;
        }
    }
    return text.size();
}

// Lays the list label in front of the text and makes room for it in the indents and tabs.
void add_list_label(const model::List& list, NumberingState& numbering, const model::TextFormat& format,
                    text_engine::ParagraphInput& paragraph) {
    const std::size_t level = std::min<std::size_t>(list.level, 8);
    std::string label;
    if (const auto* bullet = std::get_if<model::Bullet>(&list.kind)) {
        label = base::utf8::encode(bullet->character);
    } else {
        const auto& numbered = std::get<model::Numbered>(list.kind);
        std::uint32_t& counter = numbering.counters[level];
        if (numbered.start) {
            counter = *numbered.start;
        } else {
            count_up(counter);
        }
        for (std::size_t deeper = level + 1; deeper <= 8; ++deeper) numbering.counters[deeper] = 0;
        label = model::format_numbering(counter, numbered.style) + numbered.suffix;
    }
    label += '\t';
    text_engine::push_styled_text(paragraph, label, model::clone_text_format(format));

    const double step = std::isfinite(list.indent) ? std::clamp(list.indent, 0.0, 10000.0) : 0.0;
    model::ParaStyle& style = paragraph.style;
    style.indent_left = static_cast<float>(static_cast<double>(level + 1) * step + style.indent_left);
    style.indent_first = static_cast<float>(style.indent_first - step);
    model::TabStop stop;
    stop.position = static_cast<float>(step);
    style.tabs.insert(style.tabs.begin(), stop);
}

}  // namespace

std::string cross_ref_key(const model::CrossRefTarget& target) {
    std::string key = "\x01";
    std::visit(Overloaded{
                   [&](const model::HeadingTarget& heading) {
                       key += 'h';
                       key += first_characters(heading.text, kKeyCharacters);
                   },
                   [&](const model::Anchor& anchor) {
                       key += 'a';
                       key += first_characters(anchor.name, kKeyCharacters);
                   },
               },
               target);
    return key;
}

std::string special_text(const model::Document& document, const CompositionJob& job,
                         const model::RunSpecial& special, std::uint64_t page, const VariableValues& values) {
    if (const auto* number = std::get_if<model::PageNumber>(&special))
        return page_number_text(document, number->kind, page);
    if (std::holds_alternative<model::SectionMarker>(special)) return section_marker_text(document, page);
    if (const auto* ref = std::get_if<model::VariableRef>(&special)) {
        const model::TextVariable* variable = find_variable(document, ref->name);
        return variable == nullptr ? std::string() : variable_text(document, job, *variable, page, values);
    }
    if (const auto* ref = std::get_if<model::CrossRef>(&special)) return cross_ref_text(*ref, values);
    return {};
}

bool shows_its_own_page(const model::Document& document, const model::RunSpecial& special) {
    if (const auto* number = std::get_if<model::PageNumber>(&special))
        return number->kind != model::PageNumberKind::Count;
    if (std::holds_alternative<model::SectionMarker>(special)) return true;
    if (const auto* ref = std::get_if<model::VariableRef>(&special)) {
        const model::TextVariable* variable = find_variable(document, ref->name);
        return variable != nullptr && varies_by_page(*variable);
    }
    return false;
}

namespace {

// Whether the words of a paragraph holding the special change from page to page: what shows its own
// page, the page count, and a cross-reference, which shows its target's page.
bool composed_per_page(const model::Document& document, const model::RunSpecial& special) {
    return std::holds_alternative<model::PageNumber>(special) ||
           std::holds_alternative<model::CrossRef>(special) || shows_its_own_page(document, special);
}

}  // namespace

void apply_style_to_ranges(const model::StyleList<model::CharacterStyle>& styles,
                           text_engine::ParagraphInput& paragraph, const std::vector<ByteRange>& ranges,
                           const std::string& style_id) {
    if (ranges.empty()) return;
    const bool known =
        std::any_of(styles.begin(), styles.end(), [&](const auto& s) { return s.id == style_id; });
    if (!known) return;
    auto& spans = paragraph.spans;
    auto split_at = [&](std::uint64_t offset) {
        std::uint64_t begin = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (begin < offset && offset < spans[i].end) {
                text_engine::StyledRun head{offset, model::clone_text_format(spans[i].style)};
                spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(i), std::move(head));
                return;
            }
            begin = spans[i].end;
        }
    };
    const std::optional<std::string> id = style_id;
    for (const auto& [from, to] : ranges) {
        if (from >= to) continue;
        split_at(from);
        split_at(to);
        std::uint64_t begin = 0;
        for (text_engine::StyledRun& span : spans) {
            if (begin >= from && span.end <= to && begin < span.end) {
                span.style = model::resolve_char_format(styles, span.style, id, model::CharProps{});
            }
            begin = span.end;
        }
    }
    // Neighbours that came out equal are one run again.
    std::vector<text_engine::StyledRun> merged;
    for (text_engine::StyledRun& span : spans) {
        if (!merged.empty() && merged.back().style == span.style) {
            merged.back().end = span.end;
        } else {
            merged.push_back(std::move(span));
        }
    }
    spans = std::move(merged);
}

ResolvedBlock expand_text_variables(const model::Document& document, const CompositionJob& job,
                                    const model::Para& para, NumberingState& numbering, std::uint64_t page,
                                    const VariableValues& values) {
    const model::ResolvedParagraph resolved = model::resolve_style(document.styles, para);
    const auto& char_styles = document.styles.sheet.character_styles;
    const model::TextFormat& base = resolved.format.character;

    ResolvedBlock out;
    text_engine::ParagraphInput& paragraph = out.paragraph;
    paragraph.style = resolved.format.paragraph;
    if (resolved.list) add_list_label(*resolved.list, numbering, base, paragraph);

    for (const model::Run& run : para.runs) {
        model::TextFormat format = model::resolve_char_format(char_styles, base, run.style, run.props);
        std::string shown;
        bool may_link = true;
        if (!run.special) {
            shown = with_line_separators(run.text);
        } else {
            std::visit(Overloaded{
                           [&](const model::Footnote& footnote) {
                               std::uint32_t& counter = numbering.counters[NumberingState::kFootnote];
                               count_up(counter);
                               out.footnotes.push_back({footnote.text, paragraph.text.size(), counter});
                               shown = std::to_string(counter);
                               may_link = false;
                           },
                           [&](const model::AnchoredObject& object) {
                               may_link = false;
                               if (std::holds_alternative<model::TextFrame>(object.item->kind)) return;
                               const model::Rect box = object.item->transform.apply(object.item->bounds);
                               const double width = box.width();
                               const double height = box.y1 - box.y0;
                               if (!std::isfinite(width) || !std::isfinite(height)) return;
                               format.object =
                                   std::pair{static_cast<float>(std::clamp(width, 0.0, 100000.0)),
                                             static_cast<float>(std::clamp(height, 0.0, 100000.0))};
                               out.inline_objects.push_back({paragraph.text.size(), *object.item});
                               shown = std::string(model::kObjectReplacement);
                           },
                           // Page numbers, section markers, text variables and cross-references.
                           [&](const auto&) {
                               if (composed_per_page(document, *run.special)) out.page_dependent = true;
                               shown = special_text(document, job, *run.special, page, values);
                           },
                           [&](const model::Anchor&) {},
                           [&](const model::IndexTerm&) {},
                       },
                       *run.special);
        }
        if (shown.empty()) continue;
        const std::uint64_t start = paragraph.text.size();
        text_engine::push_styled_text(paragraph, shown, std::move(format));
        if (run.link && may_link) out.links.push_back({start, paragraph.text.size(), *run.link});
    }
    if (paragraph.text.empty()) paragraph.spans.push_back({0, model::clone_text_format(base)});

    // Nested and pattern styles begin after the list label.
    std::size_t styled_from = 0;
    if (resolved.list) {
        const std::size_t tab = paragraph.text.find('\t');
        styled_from = tab == std::string::npos ? 0 : tab + 1;
    }
    if (resolved.nested) {
        const std::size_t end = nested_end(paragraph.text, styled_from, *resolved.nested);
        if (end > styled_from) {
            apply_style_to_ranges(char_styles, paragraph, {{styled_from, end}}, resolved.nested->style);
        }
    }
    std::size_t budget = kGrepRanges;
    const std::size_t rules = std::min(resolved.grep.size(), kGrepStyles);
    const std::string text = paragraph.text;
    const bool valid = base::utf8::is_valid(text);
    for (std::size_t r = 0; r < rules && budget > 0 && valid; ++r) {
        const model::GrepRule& rule = resolved.grep[r];
        const std::shared_ptr<const model::Regex> regex = cached_regex(rule.pattern);
        if (!regex) continue;
        std::vector<ByteRange> ranges;
        std::size_t from = styled_from;
        while (ranges.size() < budget && from <= text.size()) {
            const auto found = regex->find(text, from, true, true);
            if (!found || !*found) break;
            const std::size_t start = (*found)->start();
            const std::size_t end = (*found)->end();
            if (end > start) ranges.emplace_back(start, end);
            // Step past an empty match by one character.
            from = end > start ? end : end + 1;
            while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
        }
        budget -= ranges.size();
        apply_style_to_ranges(char_styles, paragraph, ranges, rule.style);
    }
    return out;
}

}  // namespace layout::compose
