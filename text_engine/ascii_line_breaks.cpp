#include "text_engine/ascii_line_breaks.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace text_engine {
namespace {

// Line-break classes of the ASCII characters handled here; Other sends the text to the segmenter.
enum class Lb : std::uint8_t { Other, AL, NU, SP, LF, BA, EX, IS, QU, OP, CP, CL, HY, SY };

constexpr std::array<Lb, 128> kClasses = [] {
    std::array<Lb, 128> c{};
    const std::pair<std::string_view, Lb> groups[] = {
        {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ#&*@^_`~=<>", Lb::AL},
        {"0123456789", Lb::NU},
        {" ", Lb::SP},
        {"\n", Lb::LF},
        {"\t|", Lb::BA},
        {"!?", Lb::EX},
        {",.:;", Lb::IS},
        {"\"'", Lb::QU},
        {"([{", Lb::OP},
        {")]", Lb::CP},
        {"}", Lb::CL},
        {"-", Lb::HY},
        {"/", Lb::SY},
    };
    for (const auto& [chars, kind] : groups)
        for (char ch : chars) c[static_cast<unsigned char>(ch)] = kind;
    return c;
}();

bool letter_like(Lb c) {
    return c == Lb::AL || c == Lb::NU;
}

// Whether the rules allow a break between `a` and `b`; `before` is the class before `a` (a space at the
// start), `open` the class before the spaces that end at `a` (or `a` itself).
bool breaks_between(Lb before, Lb a, Lb b, Lb open) {
    if (b == Lb::LF || b == Lb::SP) return false;                                               // LB6, LB7
    if (b == Lb::CL || b == Lb::CP || b == Lb::EX || b == Lb::IS || b == Lb::SY) return false;  // LB13
    if (open == Lb::OP) return false;                                                           // LB14
    if (open == Lb::QU && b == Lb::OP) return false;                                            // LB15
    if (a == Lb::SP) return true;                                                               // LB18
    if (a == Lb::QU || b == Lb::QU) return false;                                               // LB19
    // The segmenter keeps a word-initial hyphen with the letter after it.
    if (a == Lb::HY && b == Lb::AL && (before == Lb::SP || before == Lb::LF)) return false;
    if (b == Lb::BA || b == Lb::HY) return false;        // LB21
    if (letter_like(a) && letter_like(b)) return false;  // LB23, 25, 28
    if (a == Lb::IS && b == Lb::AL) return false;        // LB29
    if (a == Lb::AL && b == Lb::OP) return false;        // LB30
    if (a == Lb::CP && b == Lb::AL) return false;        // LB30
    return true;                                         // LB31
}

}  // namespace

bool ascii_line_breaks(std::string_view text, std::uint64_t from,
                       std::vector<std::pair<std::uint64_t, bool>>& out) {
    out.clear();
    if (from >= text.size()) return true;
    const std::string_view rest = text.substr(from);
    auto class_of = [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x80 ? kClasses[byte] : Lb::Other;
    };
    // Digits next to anything but letters, digits and spaces meet the number rules (LB25): not here.
    auto plain_digit_side = [](Lb c) { return letter_like(c) || c == Lb::SP; };
    out.reserve(rest.size() / 4 + 2);
    Lb before = Lb::SP;  // the class before `a`; the start counts as a space
    Lb a = class_of(rest[0]);
    Lb open = a == Lb::SP ? Lb::Other : a;  // the class before the current run of spaces
    Lb open_before = Lb::Other;             // `open` before `a` came
    if (a == Lb::Other) return false;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const Lb b = class_of(rest[i]);
        // A word-initial hyphen after spaces that follow an opening bracket or a quote: the segmenter's
        // rules chain there in ways not followed here.
        const bool chained =
            a == Lb::HY && before == Lb::SP && (open_before == Lb::OP || open_before == Lb::QU);
        if (b == Lb::Other || chained ||
            (a == Lb::NU && !(plain_digit_side(before) && plain_digit_side(b)))) {
            out.clear();
            return false;
        }
        if (a == Lb::AL && b == Lb::AL) {
            // Inside a word: no break up to its last letter, where the state is all letters.
            std::size_t last = i;
            while (last + 1 < rest.size() && class_of(rest[last + 1]) == Lb::AL) ++last;
            before = open_before = open = Lb::AL;
            i = last;
            continue;
        }
        if (a == Lb::LF) {
            out.emplace_back(from + i, true);  // LB5
        } else if (breaks_between(before, a, b, open)) {
            out.emplace_back(from + i, false);
        }
        before = a;
        a = b;
        open_before = open;
        if (b != Lb::SP) open = b;
    }
    if (a == Lb::NU && !plain_digit_side(before)) {
        out.clear();
        return false;
    }
    out.emplace_back(text.size(), rest.back() == '\n');
    return true;
}

}  // namespace text_engine
