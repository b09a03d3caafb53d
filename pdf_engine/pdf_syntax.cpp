#include "pdf_engine/pdf_syntax.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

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

double write_rounded(std::string& out, double value, double tolerance) {
    value = std::isfinite(value) ? std::clamp(value, -10000000.0, 10000000.0) : 0.0;
    double scale = 1;
    for (int decimals = 0;; ++decimals, scale *= 10) {
        const double rounded = std::round(value * scale) / scale;
        if (decimals < 6 && !(std::fabs(rounded - value) <= tolerance)) continue;
        if (rounded == 0) {
            out += '0';
            return 0;
        }
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        // ".5" and "-.5" are numbers too.
        if (text.starts_with("0.")) {
            text.remove_prefix(1);
        } else if (text.starts_with("-0.")) {
            out += '-';
            text.remove_prefix(2);
        }
        out += text;
        return rounded;
    }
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
