#include "layout/epub/epub_run_formats.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "base/utf8.hpp"

namespace layout::epub {

using namespace layout::model;

namespace {

// A whole number for a class name, "m" for minus.
std::string name_number(double value) {
    const long n = std::isfinite(value) ? std::lround(value) : 0;
    return n < 0 ? fmt::format("m{}", -n) : fmt::format("{}", n);
}

bool is_tag_character(std::uint8_t c) {
    return std::isalnum(c) != 0;
}

// Features whose tags a style sheet can name, as `font-feature-settings` writes them, and a class name.
std::optional<BookClass> features_class(const std::vector<Feature>& features) {
    BookClass out{"ot", {}};
    std::string settings;
    for (const Feature& feature : features) {
        if (!std::ranges::all_of(feature.tag, is_tag_character)) continue;
        const std::string tag(feature.tag.begin(), feature.tag.end());
        out.name += fmt::format("-{}-{}", tag, feature.value);
        settings += fmt::format("{}\"{}\" {}", settings.empty() ? "" : ", ", tag, feature.value);
    }
    if (settings.empty()) return std::nullopt;
    out.declarations = fmt::format("font-feature-settings: {};", settings);
    return out;
}

std::vector<BookClass> format_classes(const TextFormat& run, const TextFormat& paragraph, bool in_line) {
    std::vector<BookClass> out;
    if (run.tracking != paragraph.tracking && std::isfinite(run.tracking))
        out.push_back({"t-" + name_number(run.tracking),
                       fmt::format("letter-spacing: {:.3f}em;", run.tracking / 1000.0)});
    const double size = std::max(static_cast<double>(run.size), 1.0);
    if (in_line && run.baseline_shift != paragraph.baseline_shift && std::isfinite(run.baseline_shift))
        out.push_back({"v-" + name_number(run.baseline_shift / size * 100.0),
                       fmt::format("vertical-align: {:.2f}em;", run.baseline_shift / size)});
    if (run.ligatures != paragraph.ligatures)
        out.push_back(run.ligatures ? BookClass{"lig-normal", "font-variant-ligatures: normal;"}
                                    : BookClass{"lig-none", "font-variant-ligatures: none;"});
    if (run.features != paragraph.features) {
        if (auto features = features_class(run.features)) out.push_back(std::move(*features));
    }
    if ((run.kerning == Kerning::None) != (paragraph.kerning == Kerning::None))
        out.push_back(run.kerning == Kerning::None ? BookClass{"kern-none", "font-kerning: none;"}
                                                   : BookClass{"kern-auto", "font-kerning: normal;"});
    if (run.no_break != paragraph.no_break)
        out.push_back(run.no_break ? BookClass{"nowrap", "white-space: nowrap;"}
                                   : BookClass{"wrap", "white-space: normal;"});
    return out;
}

// The runs split after the first `chars` characters of their text, and the spaces that follow them.
DropLetters split_drop_letters(const std::vector<Run>& runs, unsigned chars) {
    DropLetters out;
    unsigned taken = 0;
    bool done = chars == 0;
    for (const Run& run : runs) {
        // What stands between the letters ends them.
        if (done || (run.special && taken > 0)) {
            done = true;
            out.second.push_back(run);
            continue;
        }
        if (run.special) {
            out.first.push_back(run);
            continue;
        }
        std::size_t pos = 0;
        while (pos < run.text.size() && taken < chars) {
            base::utf8::next(run.text, pos);
            ++taken;
        }
        if (taken == chars) {
            while (pos < run.text.size() && run.text[pos] == ' ') ++pos;
            done = true;
        }
        Run letters = run;
        letters.text = run.text.substr(0, pos);
        out.first.push_back(std::move(letters));
        if (pos < run.text.size()) {
            Run rest = run;
            rest.text = run.text.substr(pos);
            out.second.push_back(std::move(rest));
        }
    }
    return out;
}

}  // namespace

std::vector<BookClass> run_format_classes(const TextFormat& run, const TextFormat& paragraph) {
    return format_classes(run, paragraph, true);
}

std::vector<std::string> paragraph_formats(const TextFormat& paragraph) {
    std::vector<std::string> out;
    for (BookClass& found : format_classes(paragraph, TextFormat{}, false))
        out.push_back(std::move(found.declarations));
    return out;
}

std::string paragraph_format_declarations(const TextFormat& paragraph) {
    std::string out;
    for (const std::string& declaration : paragraph_formats(paragraph)) out += " " + declaration;
    return out;
}

bool is_paragraph_format(std::string_view declaration) {
    // A paragraph's baseline stays where its lines put it.
    static constexpr std::array<std::string_view, 5> kProperties = {
        "letter-spacing:", "font-variant-ligatures:", "font-feature-settings:", "font-kerning:",
        "white-space:"};
    return std::ranges::any_of(kProperties, [&](std::string_view p) { return declaration.starts_with(p); });
}

BookClass drop_cap_class(unsigned lines) {
    // A line is the body's 1.4 em high.
    return {
        fmt::format("drop-{}", lines),
        fmt::format("float: left; font-size: {:.2f}em; line-height: 1; margin: 0 0.1em 0 0;", lines * 1.4)};
}

std::optional<DropLetters> drop_cap_runs(const std::vector<Run>& runs, const std::optional<DropCap>& drop) {
    if (!drop || drop->lines == 0 || drop->chars == 0) return std::nullopt;
    DropLetters split = split_drop_letters(runs, drop->chars);
    if (std::ranges::none_of(split.first, [](const Run& run) { return !run.special && !run.text.empty(); }))
        return std::nullopt;
    return split;
}

}  // namespace layout::epub
