#include "layout/idml/idml_attributes.hpp"

#include "layout/idml/idml_resources.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "docimport/xml_tree.hpp"
#include "layout/idml/idml_features.hpp"
#include "layout/idml/idml_language.hpp"
#include "layout/idml/idml_tabs.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

std::optional<double> idml_number_attribute(pugi::xml_node element, std::string_view name) {
    const auto text = idml_attribute(element, name);
    if (!text) return std::nullopt;
    const auto value = parse_decimal(trim_space(*text));
    if (!value || !std::isfinite(*value) || std::abs(*value) >= 10'000'000.0) return std::nullopt;
    return value;
}

std::optional<std::string> idml_property(pugi::xml_node element, std::string_view name) {
    if (auto value = idml_attribute(element, name)) return value;
    const pugi::xml_node properties = idml_child_element(element, "Properties");
    if (!properties) return std::nullopt;
    const pugi::xml_node child = idml_child_element(properties, name);
    if (!child) return std::nullopt;
    const auto text = first_child_text(child);
    if (!text) return std::nullopt;
    return std::string(trim_space(*text));
}

ColourLookup lookup_idml_colour(const IdmlReadState& state, const std::optional<std::string>& reference) {
    if (!reference) return ColourNotSet{};
    if (*reference == "Swatch/None") return ColourNoPaint{};
    const auto found = state.colour_ids.find(*reference);
    if (found == state.colour_ids.end()) return ColourNotSet{};
    if (!found->second) return ColourNoPaint{};
    return *found->second;
}

float idml_tint(pugi::xml_node element, std::string_view name) {
    const auto tint = idml_number_attribute(element, name);
    if (!tint || *tint < 0.0) return 1.0f;
    return static_cast<float>(std::clamp(*tint / 100.0, 0.0, 1.0));
}

namespace {

// The value of the first name of the table that the text holds; `none` when it holds none.
template <std::size_t N>
std::uint16_t first_named(std::string_view text,
                          const std::array<std::pair<std::string_view, std::uint16_t>, N>& names,
                          std::uint16_t none) {
    for (const auto& [name, value] : names) {
        if (text.find(name) != std::string_view::npos) return value;
    }
    return none;
}

}  // namespace

std::uint16_t weight_of_font_style(std::string_view style) {
    // The longer names first, as "bold" and "light" end them.
    static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 13> kWeights{{
        {"black", 900},
        {"heavy", 900},
        {"extrabold", 800},
        {"ultrabold", 800},
        {"semibold", 600},
        {"bold", 700},
        {"demi", 600},
        {"medium", 500},
        {"extralight", 200},
        {"ultralight", 200},
        {"light", 300},
        {"thin", 100},
        {"hairline", 100},
    }};
    return first_named(style, kWeights, 400);
}

std::uint16_t width_of_font_style(std::string_view style) {
    std::string word;
    for (char c : style) {
        if (c != ' ' && c != '-') word += c;
    }
    // The longer names first, as "condensed" and "expanded" end them.
    static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 12> kWidths{{
        {"ultracondensed", 50},
        {"extracondensed", 62},
        {"semicondensed", 87},
        {"condensed", 75},
        {"compressed", 75},
        {"narrow", 75},
        {"cond", 75},
        {"ultraexpanded", 200},
        {"extraexpanded", 150},
        {"semiexpanded", 112},
        {"expanded", 125},
        {"extended", 125},
    }};
    return first_named(word, kWidths, 100);
}

std::optional<bool> flag_attribute(pugi::xml_node element, std::string_view name) {
    const auto value = idml_attribute(element, name);
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

namespace {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::optional<float> clamped(pugi::xml_node element, std::string_view name, double low, double high) {
    const auto value = idml_number_attribute(element, name);
    if (!value) return std::nullopt;
    return static_cast<float>(std::clamp(*value, low, high));
}

// Word spacing in per cent of a space; letter spacing is not in the file and stays at none.
std::optional<Spacing> read_word_spacing(pugi::xml_node element) {
    const auto least = clamped(element, "MinimumWordSpacing", 0.0, 1000.0);
    const auto desired = clamped(element, "DesiredWordSpacing", 0.0, 1000.0);
    const auto most = clamped(element, "MaximumWordSpacing", 0.0, 1000.0);
    if (!least || !desired || !most) return std::nullopt;
    return Spacing{*least / 100.0f, *desired / 100.0f, *most / 100.0f, 0.0f, 0.0f};
}

}  // namespace

CharProps read_char_props(IdmlReadState& state, pugi::xml_node element,
                          const std::optional<std::string>& default_family) {
    CharProps props;
    if (const auto size = idml_number_attribute(element, "PointSize")) {
        props.size = static_cast<float>(std::clamp(*size, 0.1, 10'000.0));
    }
    std::optional<std::string> family;
    if (auto applied = idml_property(element, "AppliedFont")) family = cut_chars(*applied, kIdLength);
    const auto font_style = idml_attribute(element, "FontStyle");
    if (family || font_style) {
        FontRequest font;
        font.family = family ? *family : default_family ? *default_family : std::string("Arial");
        font.width = 100;
        if (font_style) {
            const std::string lower = ascii_lower(*font_style);
            font.weight = weight_of_font_style(lower);
            font.width = width_of_font_style(lower);
            font.italic =
                lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos;
        }
        props.font = font;
    }
    if (const auto applied = idml_property(element, "AppliedLanguage"))
        if (auto tag = idml_language_tag(*applied))
            props.language = std::optional<std::string>(std::move(*tag));
    if (const auto tracking = idml_number_attribute(element, "Tracking"))
        props.tracking = static_cast<float>(*tracking);
    if (const auto shift = idml_number_attribute(element, "BaselineShift")) {
        props.baseline_shift = static_cast<float>(*shift);
    }
    const auto caps = idml_attribute(element, "Capitalization");
    if (caps == "Normal") props.caps = Caps::Normal;
    if (caps == "AllCaps") props.caps = Caps::AllCaps;
    if (caps == "SmallCaps") props.caps = Caps::SmallCaps;
    if (caps == "CapToSmallCap") props.caps = Caps::AllSmallCaps;
    if (const auto position = idml_attribute(element, "Position")) {
        if (*position == "Normal") {
            props.position = Position::Normal;
        } else if (position->size() >= 11 && ends_with(*position, "Superscript")) {
            props.position = Position::Superscript;
        } else if (position->size() >= 9 && ends_with(*position, "Subscript")) {
            props.position = Position::Subscript;
        }
    }
    const auto kerning = idml_attribute(element, "KerningMethod");
    if (kerning == "$ID/Metrics") props.kerning = Kerning::Metrics;
    if (kerning == "$ID/Optical") props.kerning = Kerning::Optical;
    if (kerning == "None") props.kerning = Kerning::None;
    props.ligatures = flag_attribute(element, "Ligatures");
    props.features = read_idml_features(element);
    if (const auto scale = clamped(element, "HorizontalScale", 1.0, 1000.0)) props.h_scale = *scale / 100.0f;
    if (const auto scale = clamped(element, "VerticalScale", 1.0, 1000.0)) props.v_scale = *scale / 100.0f;
    props.no_break = flag_attribute(element, "NoBreak");
    props.underline = flag_attribute(element, "Underline");
    props.strikethrough = flag_attribute(element, "StrikeThru");
    const ColourLookup colour = lookup_idml_colour(state, idml_attribute(element, "FillColor"));
    if (const auto* swatch = std::get_if<std::uint64_t>(&colour)) {
        // Text in a tint of a colour, as grey text is a tint of black, takes a swatch of that tint.
        const std::uint64_t tinted =
            idml_tinted_swatch(state, *swatch, idml_tint(element, "FillTint")).value_or(*swatch);
        props.paint = tinted < 0xFFFF'FFFFull ? static_cast<std::uint32_t>(tinted + 1) : 0u;
    }
    return props;
}

ParaProps read_para_props(pugi::xml_node element) {
    ParaProps props;
    if (const auto justification = idml_attribute(element, "Justification")) {
        const std::string_view j = *justification;
        if (j == "LeftAlign") props.align = Align::left();
        if (j == "CenterAlign") props.align = Align::center();
        if (j == "RightAlign") props.align = Align::right();
        if (j == "LeftJustified") props.align = Align::justify(AlignKind::Left);
        if (j == "CenterJustified") props.align = Align::justify(AlignKind::Center);
        if (j == "RightJustified") props.align = Align::justify(AlignKind::Right);
        if (j == "FullyJustified") props.align = Align::justify(AlignKind::Justify);
    }
    props.space_before = clamped(element, "SpaceBefore", -10'000.0, 10'000.0);
    props.space_after = clamped(element, "SpaceAfter", -10'000.0, 10'000.0);
    props.indent_left = clamped(element, "LeftIndent", -10'000.0, 10'000.0);
    props.indent_right = clamped(element, "RightIndent", -10'000.0, 10'000.0);
    props.indent_first = clamped(element, "FirstLineIndent", -10'000.0, 10'000.0);
    if (const auto leading = idml_property(element, "Leading")) {
        if (*leading == "Auto") {
            // The share of the font size that automatic leading takes, in per cent.
            const auto share = idml_number_attribute(element, "AutoLeading");
            props.leading = Leading::automatic(
                share && *share > 0.0 ? static_cast<float>(std::min(*share, 1000.0) / 100.0) : 1.2f);
        } else if (const auto value = parse_decimal(*leading)) {
            const float points = static_cast<float>(*value);
            if (std::isfinite(points) && points > 0.0f)
                props.leading = Leading::fixed(std::min(points, 10'000.0f));
        }
    }
    const auto count = [&](std::string_view name) -> std::optional<std::uint8_t> {
        const auto value = docimport::parse_unsigned(idml_attribute(element, name).value_or(""), 255);
        if (!value) return std::nullopt;
        return static_cast<std::uint8_t>(*value);
    };
    if (const auto hyphenation = idml_attribute(element, "Hyphenation")) {
        Hyphenation settings{*hyphenation == "true", 5, 2, 2, 3, true, 50.0f};
        settings.min_word = count("HyphenateWordsLongerThan").value_or(settings.min_word);
        settings.min_before = count("HyphenateAfterFirst").value_or(settings.min_before);
        settings.min_after = count("HyphenateBeforeLast").value_or(settings.min_after);
        settings.max_consecutive = count("HyphenateLadderLimit").value_or(settings.max_consecutive);
        if (const auto capitalized = idml_attribute(element, "HyphenateCapitalizedWords"))
            settings.capitalized = *capitalized == "true";
        props.hyphenation = settings;
    }
    // Kept with the next paragraph, whole, or with at least so many first and last lines together. Lines
    // are kept only where the switch over both is on, as the program shows them: its default style turns it
    // off and still names two lines; a file without the switch keeps what it names.
    // A style that only turns the switch on leaves the counts to the style under it, and every default
    // style names two.
    const auto with_next = count("KeepWithNext");
    const auto lines_switch = idml_attribute(element, "KeepLinesTogether");
    const bool lines_kept = lines_switch != "false";
    const bool turned_on = lines_switch == "true";
    const std::uint8_t unnamed_lines = turned_on ? 2 : 1;
    const auto together = lines_kept ? idml_attribute(element, "KeepAllLinesTogether") : "false";
    const auto first_lines = lines_kept ? count("KeepFirstLines") : std::uint8_t{1};
    const auto last_lines = lines_kept ? count("KeepLastLines") : std::uint8_t{1};
    if ((with_next && *with_next > 0) || together || first_lines || last_lines || turned_on) {
        props.keep = Keep{with_next.value_or(0), together == "true", last_lines.value_or(unnamed_lines),
                          first_lines.value_or(unnamed_lines)};
    }
    if (const auto grid = idml_attribute(element, "GridAlignment")) props.grid = *grid != "None";
    props.tabs = read_idml_tab_list(element);
    props.spacing = read_word_spacing(element);
    if (const auto composer = idml_attribute(element, "Composer"))
        props.composer = ends_with(*composer, "Single") ? Composer::SingleLine : Composer::Paragraph;
    const auto direction = idml_attribute(element, "ParagraphDirection");
    if (direction == "RightToLeftDirection") props.direction = Direction::RightToLeft;
    if (direction == "LeftToRightDirection") props.direction = Direction::LeftToRight;
    if (const auto lines = idml_number_attribute(element, "DropCapLines")) {
        const auto count = static_cast<std::uint8_t>(std::clamp(*lines, 0.0, 25.0));
        // No lines says no drop cap, as a style does that turns off the one of the style it is based on.
        if (count == 0) props.drop_cap = set_to_none<DropCap>();
        if (count > 0) {
            const auto chars = idml_number_attribute(element, "DropCapCharacters");
            const auto char_count = static_cast<std::uint8_t>(chars ? std::clamp(*chars, 1.0, 50.0) : 1.0);
            props.drop_cap = std::optional<DropCap>(DropCap{count, char_count});
        }
    }
    return props;
}

std::optional<ParaStart> read_paragraph_start(pugi::xml_node element, std::string_view name) {
    const auto start = idml_attribute(element, name);
    if (!start) return std::nullopt;
    if (start == "NextColumn") return ParaStart::NextColumn;
    if (start == "NextFrame") return ParaStart::NextFrame;
    if (start == "NextPage" || start == "NextOddPage" || start == "NextEvenPage") return ParaStart::NextPage;
    return ParaStart::Anywhere;
}

}  // namespace layout::idml
