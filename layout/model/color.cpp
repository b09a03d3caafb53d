#include "layout/model/color.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace layout::model {
namespace {

template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

void append_float(std::string& out, float v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // Whole numbers keep a fraction so that every value reads as a float.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

struct FieldWriter {
    std::string& out;
    bool first = true;
    void field(std::string_view name, float v) {
        out += first ? " " : ", ";
        first = false;
        out += name;
        out += ": ";
        append_float(out, v);
    }
};

void append_process(std::string& out, const Process& process) {
    std::visit(Overloaded{
                   [&](const Rgb& c) {
                       out += "Rgb {";
                       FieldWriter w{out};
                       w.field("r", c.r);
                       w.field("g", c.g);
                       w.field("b", c.b);
                   },
                   [&](const Cmyk& c) {
                       out += "Cmyk {";
                       FieldWriter w{out};
                       w.field("c", c.c);
                       w.field("m", c.m);
                       w.field("y", c.y);
                       w.field("k", c.k);
                   },
                   [&](const Lab& c) {
                       out += "Lab {";
                       FieldWriter w{out};
                       w.field("l", c.l);
                       w.field("a", c.a);
                       w.field("b", c.b);
                   },
                   [&](const Gray& c) {
                       out += "Gray {";
                       FieldWriter w{out};
                       w.field("v", c.v);
                   },
               },
               process);
    out += " }";
}

}  // namespace

bool eq_color(const Color& a, const Color& b) {
    return a == b;
}

const Swatch* find_swatch_by_id(const SwatchBook& book, std::uint64_t id) {
    for (const Swatch& s : book.swatches) {
        if (s.id == id) return &s;
    }
    for (const SwatchGroup& group : book.groups) {
        for (const Swatch& s : group.swatches) {
            if (s.id == id) return &s;
        }
    }
    return nullptr;
}

Color resolve_swatch_color(const SwatchBook& book, const ColorRef& reference) {
    if (const Color* inline_color = std::get_if<Color>(&reference)) return *inline_color;
    const Swatch* swatch = find_swatch_by_id(book, std::get<SwatchRef>(reference).id);
    if (swatch == nullptr) return Process{Cmyk{0.0f, 0.0f, 0.0f, 1.0f}};
    return swatch->color;
}

std::uint64_t next_swatch_id(SwatchBook& book) {
    std::optional<std::uint64_t> highest;
    auto see = [&](const Swatch& s) { highest = highest ? std::max(*highest, s.id) : s.id; };
    for (const Swatch& s : book.swatches) see(s);
    for (const SwatchGroup& group : book.groups) {
        for (const Swatch& s : group.swatches) see(s);
    }
    // Saturating, so that a full counter never wraps back onto ids in use.
    std::uint64_t id = book.next_id;
    if (highest) id = std::max(id, *highest == UINT64_MAX ? UINT64_MAX : *highest + 1);
    book.next_id = id == UINT64_MAX ? id : id + 1;
    return id;
}

std::string color_key(const Color& color) {
    std::string out;
    std::visit(Overloaded{
                   [&](const Process& p) {
                       out += "Process(";
                       append_process(out, p);
                       out += ")";
                   },
                   [&](const Spot& s) {
                       out += "Spot(Spot { name: ";
                       append_quoted(out, s.name);
                       out += ", tint: ";
                       append_float(out, s.tint);
                       out += ", alternate: ";
                       append_process(out, s.alternate);
                       out += " })";
                   },
               },
               color);
    return out;
}

std::vector<Swatch> standard_swatches() {
    struct Row {
        const char* name;
        Cmyk value;
        bool locked;
    };
    static constexpr Row rows[] = {
        {"Paper", {0.0f, 0.0f, 0.0f, 0.0f}, true},   {"Black", {0.0f, 0.0f, 0.0f, 1.0f}, true},
        {"Cyan", {1.0f, 0.0f, 0.0f, 0.0f}, false},   {"Magenta", {0.0f, 1.0f, 0.0f, 0.0f}, false},
        {"Yellow", {0.0f, 0.0f, 1.0f, 0.0f}, false}, {"Red", {0.0f, 1.0f, 1.0f, 0.0f}, false},
        {"Green", {0.75f, 0.0f, 1.0f, 0.0f}, false}, {"Blue", {1.0f, 0.8f, 0.0f, 0.0f}, false},
        {"Grey", {0.0f, 0.0f, 0.0f, 0.5f}, false},
    };
    std::vector<Swatch> out;
    out.reserve(std::size(rows));
    for (const Row& row : rows) out.push_back(Swatch{0, row.name, Process{row.value}, false, row.locked});
    return out;
}

}  // namespace layout::model
