#include "quirel_app/editor/numbers.hpp"

#include <algorithm>
#include <charconv>

#include "ui/number.hpp"

namespace quirel_app::editor {
namespace {

constexpr std::uint32_t max_depth = 32;

struct UnitRow {
    std::string_view label;
    double points;
    std::uint16_t decimals;
};

// Indexed by the unit's byte; an unknown byte reads as millimetres, the default unit.
constexpr UnitRow unit_rows[] = {
    {"mm", 2.834645669291339, 1},
    {"cm", 28.346456692913385, 2},
    {"in", 72.0, 2},
    {"pt", 1.0, 1},
    {"pc", 12.0, 1},
};

const UnitRow& unit_row(doc_format::Units units) {
    const auto index = static_cast<std::size_t>(units);
    return index < std::size(unit_rows) ? unit_rows[index] : unit_rows[0];
}

bool at(std::u32string_view chars, std::size_t cursor, char32_t c) {
    return cursor < chars.size() && chars[cursor] == c;
}

std::optional<double> parse_number(std::u32string_view chars, std::size_t& cursor) {
    std::string run;
    std::size_t end = cursor;
    for (; end < chars.size() && ((chars[end] >= U'0' && chars[end] <= U'9') || chars[end] == U'.'); ++end)
        run.push_back(static_cast<char>(chars[end]));
    const auto points = std::count(run.begin(), run.end(), '.');
    if (run.empty() || points > 1 || run == ".") return std::nullopt;
    double value = 0;
    // from_chars wants a digit before an exponent-free point; "5." and ".5" read with a zero added.
    if (run.front() == '.') run.insert(run.begin(), '0');
    if (run.back() == '.') run.push_back('0');
    const auto [ptr, ec] =
        std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
    if (ec != std::errc{} && ec != std::errc::result_out_of_range) return std::nullopt;
    if (ptr != run.data() + run.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) value = HUGE_VAL;
    cursor = end;
    return value;
}

std::optional<double> parse_term(std::u32string_view chars, std::size_t& cursor, std::uint32_t depth) {
    auto value = parse_factor(chars, cursor, depth);
    if (!value) return std::nullopt;
    while (cursor < chars.size()) {
        const char32_t op = chars[cursor];
        if (op != U'*' && op != U'x' && op != U'\u00D7' && op != U'/') break;
        ++cursor;
        const auto next = parse_factor(chars, cursor, depth);
        if (!next) return std::nullopt;
        *value = op == U'/' ? *value / *next : *value * *next;
    }
    return value;
}

}  // namespace

std::string format_number(std::uint16_t decimals, double value) {
    return ui::format_decimal(value, decimals);
}

std::optional<double> parse_product(std::u32string_view chars, std::size_t& cursor, std::uint32_t depth) {
    if (depth > max_depth) return std::nullopt;
    auto value = parse_term(chars, cursor, depth);
    if (!value) return std::nullopt;
    while (at(chars, cursor, U'+') || at(chars, cursor, U'-')) {
        const bool minus = chars[cursor] == U'-';
        ++cursor;
        const auto next = parse_term(chars, cursor, depth);
        if (!next) return std::nullopt;
        *value += minus ? -*next : *next;
    }
    return value;
}

std::optional<double> parse_factor(std::u32string_view chars, std::size_t& cursor, std::uint32_t depth) {
    if (depth > max_depth || cursor >= chars.size()) return std::nullopt;
    switch (chars[cursor]) {
        case U'(': {
            ++cursor;
            const auto inner = parse_product(chars, cursor, depth + 1);
            if (!inner || !at(chars, cursor, U')')) return std::nullopt;
            ++cursor;
            return inner;
        }
        case U'+':
            ++cursor;
            return parse_factor(chars, cursor, depth + 1);
        case U'-': {
            ++cursor;
            const auto inner = parse_factor(chars, cursor, depth + 1);
            if (!inner) return std::nullopt;
            return -*inner;
        }
        default:
            return parse_number(chars, cursor);
    }
}

std::string format_size_in_units(doc_format::Units units, double width, double height) {
    const auto& row = unit_row(units);
    return format_number(row.decimals, width / row.points) + " \u00D7 " +
           format_number(row.decimals, height / row.points) + " " + std::string(row.label);
}

std::string_view units_label(doc_format::Units units) {
    return unit_row(units).label;
}

double points_per_unit(doc_format::Units units) {
    return unit_row(units).points;
}

std::uint16_t units_decimals(doc_format::Units units) {
    return unit_row(units).decimals;
}

}  // namespace quirel_app::editor
