#include "ui/number.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "base/utf8.hpp"
#include "ui/unicode_space.hpp"

namespace ui {
namespace {

constexpr std::size_t kMaxEntryBytes = 64;
constexpr int kMaxDepth = 16;

std::string lower_case(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string shortest_decimal(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Recursive descent over code points; every rule either moves on or fails the whole entry.
class SumParser {
  public:
    SumParser(const std::vector<char32_t>& chars, double reference) : chars_(chars), reference_(reference) {}

    std::optional<double> parse() {
        auto value = sum();
        if (!value || pos_ != chars_.size()) return std::nullopt;
        return value;
    }

  private:
    char32_t peek() const { return pos_ < chars_.size() ? chars_[pos_] : U'\0'; }

    std::optional<double> sum() {
        auto value = term();
        while (value && (peek() == U'+' || peek() == U'-')) {
            const bool add = chars_[pos_++] == U'+';
            const auto right = term();
            if (!right) return std::nullopt;
            *value = add ? *value + *right : *value - *right;
        }
        return value;
    }

    std::optional<double> term() {
        auto value = factor();
        while (value) {
            const char32_t op = peek();
            if (op != U'*' && op != U'/' && op != U'x' && op != U'\u00D7') break;
            ++pos_;
            const auto right = factor();
            if (!right) return std::nullopt;
            if (op == U'/') {
                if (*right == 0) return std::nullopt;
                *value /= *right;
            } else {
                *value *= *right;
            }
        }
        return value;
    }

    std::optional<double> factor() {
        if (++depth_ > kMaxDepth) return std::nullopt;
        std::optional<double> value;
        const char32_t c = peek();
        if (c == U'(') {
            ++pos_;
            value = sum();
            if (!value || peek() != U')') return std::nullopt;
            ++pos_;
        } else if (c == U'+' || c == U'-') {
            ++pos_;
            value = factor();
            if (value && c == U'-') *value = -*value;
        } else {
            value = number();
        }
        if (!value) return std::nullopt;
        --depth_;
        if (peek() == U'%') {
            ++pos_;
            *value = *value * reference_ / 100;
        }
        return value;
    }

    std::optional<double> number() {
        std::string run;
        int points = 0;
        while ((peek() >= U'0' && peek() <= U'9') || peek() == U'.') {
            if (peek() == U'.') ++points;
            run.push_back(static_cast<char>(chars_[pos_++]));
        }
        if (run.empty() || points > 1 || run == ".") return std::nullopt;
        double value = 0;
        const auto result = std::from_chars(run.data(), run.data() + run.size(), value);
        if (result.ec != std::errc{} || result.ptr != run.data() + run.size()) return std::nullopt;
        return value;
    }

    const std::vector<char32_t>& chars_;
    double reference_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::string format_decimal(double value, unsigned short decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The largest double has 309 digits before the point.
    std::string text(320 + std::size_t{decimals}, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        while (text.back() == '.') text.pop_back();
    }
    if (text == "-0") return "0";
    return text;
}

std::optional<double> evaluate_number_text(std::string_view typed, std::optional<std::string_view> unit,
                                           double reference) {
    std::string text = lower_case(trim_unicode_space(typed));
    for (char& c : text) {
        if (c == ',') c = '.';
    }
    if (text.empty() || text.size() > kMaxEntryBytes) return std::nullopt;
    if (unit) {
        const std::string suffix = lower_case(*unit);
        if (!suffix.empty() && suffix != "%" && text.ends_with(suffix)) {
            text.resize(text.size() - suffix.size());
            text = std::string(trim_unicode_space(text));
        }
    }
    if (text.starts_with('*') || text.starts_with('/')) text.insert(0, shortest_decimal(reference));
    std::vector<char32_t> chars;
    for (char32_t cp : base::utf8::CodePoints(text)) {
        if (!is_unicode_space(cp)) chars.push_back(cp);
    }
    const auto value = SumParser(chars, reference).parse();
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace ui
