#include "docimport/complex_script.hpp"

#include "base/utf8.hpp"

namespace docimport {
namespace {

// Spaces, digits, punctuation and joiners go with the letters before them.
bool is_neutral(char32_t c) {
    if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return c == 0xA0 || (c >= 0x0300 && c <= 0x036F) || (c >= 0x2000 && c <= 0x206F) || c == 0xFEFF;
}

}  // namespace

bool is_complex_script(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) ||  // Hebrew, Arabic, Syriac, Thaana, N'Ko and their extensions
           (c >= 0x0900 && c <= 0x0DFF) ||  // Devanagari to Sinhala
           (c >= 0x0E00 && c <= 0x0FFF) ||  // Thai, Lao, Tibetan
           (c >= 0x1000 && c <= 0x109F) ||  // Myanmar
           (c >= 0x1780 && c <= 0x18AF) ||  // Khmer, Mongolian
           (c >= 0xFB1D && c <= 0xFDFF) ||  // Hebrew and Arabic presentation forms
           (c >= 0xFE70 && c <= 0xFEFC);
}

void add_scripted_run(ImportParagraph& paragraph, std::string_view text, const ScriptedFlags& flags,
                      const std::optional<std::string>& link) {
    RunFlags complex = flags.flags;
    complex.bold = flags.complex_bold;
    complex.italic = flags.complex_italic;
    if (flags.complex_run || complex == flags.flags) {
        add_run(paragraph, text, flags.complex_run ? complex : flags.flags, link);
        return;
    }
    // Of the stretch being gathered, once it has a letter; spaces that begin the text go with the run before.
    std::optional<bool> in_complex;
    if (!paragraph.runs.empty() && paragraph.runs.back().link == link && !paragraph.runs.back().footnote) {
        const RunFlags& last = paragraph.runs.back().flags;
        if (last == complex || last == flags.flags) in_complex = last == complex;
    }
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = base::utf8::next(text, pos);
        if (is_neutral(c)) continue;
        const bool complex_letter = is_complex_script(c);
        if (in_complex && *in_complex != complex_letter) {
            add_run(paragraph, text.substr(start, at - start), *in_complex ? complex : flags.flags, link);
            start = at;
        }
        in_complex = complex_letter;
    }
    add_run(paragraph, text.substr(start), in_complex.value_or(false) ? complex : flags.flags, link);
}

}  // namespace docimport
