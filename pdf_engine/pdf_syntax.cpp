#include "pdf_engine/pdf_syntax.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace pdf_engine {

float pdf_coordinate(double value) {
    if (!std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, -10000000.0, 10000000.0));
}

float pdf_component(double value) {
    if (!std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

float pdf_length(double value) {
    return std::max(pdf_coordinate(value), 0.0f);
}

void write_number(std::string& out, float value) {
    if (!std::isfinite(value)) value = 0.0f;
    if (value == 0.0f) {
        out += '0';
        return;
    }
    char buffer[64];
    // Fixed notation: PDF numbers have no exponent.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

namespace {

// `units` over 10^decimals in fixed notation, with no zero before the point, written at `out`. It is what
// std::to_chars writes for the nearest double at that precision: a whole number of units below 2^53 and
// at most six decimals leave that double far closer to the units than half a unit.
char* write_units(char* out, double units, int decimals) {
    auto left = static_cast<std::uint64_t>(std::fabs(units));
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + left % 10);
        left /= 10;
    } while (left != 0);
    while (count <= decimals) digits[count++] = '0';
    if (units < 0) *out++ = '-';
    const int whole = count - decimals;
    // ".5" and "-.5" are numbers too.
    const int first = decimals > 0 && whole == 1 && digits[count - 1] == '0' ? count - 1 : count;
    for (int i = first; i-- > decimals;) *out++ = digits[i];
    if (decimals > 0) {
        *out++ = '.';
        for (int i = decimals; i-- > 0;) *out++ = digits[i];
    }
    return out;
}

}  // namespace

Rounded write_rounded(char* out, double value, double tolerance) {
    value = std::isfinite(value) ? std::clamp(value, -10000000.0, 10000000.0) : 0.0;
    double scale = 1;
    for (int decimals = 0;; ++decimals, scale *= 10) {
        const double units = std::round(value * scale);
        const double rounded = units / scale;
        if (decimals < 6 && !(std::fabs(rounded - value) <= tolerance)) continue;
        if (rounded == 0) {
            *out++ = '0';
            return {out, 0};
        }
        return {write_units(out, units, decimals), rounded};
    }
}

double write_rounded(std::string& out, double value, double tolerance) {
    // Written into a buffer first: a number costs the string one growth check, not one a character.
    char text[kMostRoundedChars];
    const Rounded written = write_rounded(text, value, tolerance);
    out.append(text, written.end);
    return written.value;
}

void write_string(std::string& out, std::string_view bytes) {
    const bool binary =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (binary) {
        static constexpr char digits[] = "0123456789ABCDEF";
        out += '<';
        for (unsigned char c : bytes) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        out += '>';
        return;
    }
    out += '(';
    for (unsigned char c : bytes) {
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '(':
                out += "\\(";
                break;
            case ')':
                out += "\\)";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    const char octal[5] = {'\\', static_cast<char>('0' + (c >> 6)),
                                           static_cast<char>('0' + ((c >> 3) & 7)),
                                           static_cast<char>('0' + (c & 7)), '\0'};
                    out += octal;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += ')';
}

}  // namespace pdf_engine
