#include "pdf_engine/export_text.hpp"

#include <fmt/format.h>

#include <map>
#include <unordered_map>

#include "base/utf8.hpp"
#include "pdf_engine/export_pages.hpp"

namespace pdf_engine {
namespace {

using CodeTexts = std::unordered_map<std::uint16_t, std::string>;

// Characters a line holds that no glyph shows.
bool draws_nothing(char32_t cp) {
    return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || cp == 0x205F || cp == 0x2060 ||
           cp == 0x3000 || cp == 0xFEFF || cp == 0xFFFC;
}

std::uint16_t code_of(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

void add_code_texts(const std::vector<std::string>& operands, CodeTexts& out) {
    if (operands.size() == 2 && operands[0].size() == 2) {
        out.emplace(code_of(operands[0], 0), pdf_utf16_text(operands[1]));
        return;
    }
    if (operands[0].size() != 2 || operands[1].size() != 2 || operands[2].size() < 2) return;
    std::string target = operands[2];
    for (std::uint32_t code = code_of(operands[0], 0); code <= code_of(operands[1], 0); ++code) {
        out.emplace(static_cast<std::uint16_t>(code), pdf_utf16_text(target));
        target.back() = static_cast<char>(target.back() + 1);
    }
}

// The bfchar and bfrange entries of a ToUnicode map of two-byte codes.
CodeTexts code_texts(std::string_view cmap) {
    CodeTexts out;
    Lexer lexer{cmap};
    std::vector<std::string> operands;
    std::size_t group = 0;  // the strings an entry of the open section takes; 0 outside such a section
    while (true) {
        skip_blanks(lexer);
        if (lexer.at_end()) break;
        if (cmap[lexer.pos] != '<') {
            const std::string_view token = read_token(lexer);
            if (token.empty()) ++lexer.pos;
            if (token.starts_with("begin") || token.starts_with("end"))
                group = token == "beginbfchar" ? 2 : token == "beginbfrange" ? 3 : 0;
            operands.clear();
            continue;
        }
        const auto item = parse_object(lexer);
        const auto* text = item ? std::get_if<Str>(&item->value) : nullptr;
        if (!text) break;
        operands.push_back(text->bytes);
        if (group == 0 || operands.size() < group) continue;
        add_code_texts(operands, out);
        operands.clear();
    }
    return out;
}

const Dict* font_resources(const PdfFile& file, const Dict& page, std::optional<Dict>& resources,
                           std::optional<Dict>& fonts) {
    const Entry* entry = dict_get(page.entries, "Resources");
    resources = entry ? resolve_dict(file, entry->value) : std::nullopt;
    const Entry* font_entry = resources ? dict_get(resources->entries, "Font") : nullptr;
    fonts = font_entry ? resolve_dict(file, font_entry->value) : std::nullopt;
    return fonts ? &*fonts : nullptr;
}

// The text a page shows, its strings read through the map of the font set for them.
class PageText {
  public:
    PageText(const PdfFile& file, std::map<std::uint32_t, CodeTexts>& cache) : file_(file), cache_(cache) {}

    void add_page(const Dict& page, std::string& out) {
        std::optional<Dict> resources, fonts;
        fonts_ = font_resources(file_, page, resources, fonts);
        const Entry* contents = dict_get(page.entries, "Contents");
        if (!contents) return;
        if (const auto* array = std::get_if<Array>(&contents->value)) {
            for (const Item& part : array->items) add_contents(part.value, out);
        } else {
            add_contents(contents->value, out);
        }
    }

  private:
    void add_contents(const Object& reference, std::string& out) {
        const auto data = stream_contents(file_, reference);
        if (!data) return;
        Lexer lexer{*data};
        std::string last_name;
        while (true) {
            skip_blanks(lexer);
            if (lexer.at_end()) break;
            if (std::string_view("/([<").find((*data)[lexer.pos]) != std::string_view::npos) {
                const auto item = parse_object(lexer);
                if (!item) break;
                if (const auto* name = std::get_if<Name>(&item->value)) last_name = name->bytes;
                add_strings(item->value, out);
                continue;
            }
            const std::string_view token = read_token(lexer);
            if (token.empty()) ++lexer.pos;
            if (token == "Tf") codes_ = font_codes(last_name);
        }
    }

    void add_strings(const Object& object, std::string& out) const {
        if (const auto* array = std::get_if<Array>(&object)) {
            for (const Item& item : array->items) add_strings(item.value, out);
            return;
        }
        const auto* text = std::get_if<Str>(&object);
        if (!text || !codes_) return;
        for (std::size_t i = 0; i + 1 < text->bytes.size(); i += 2) {
            if (const auto found = codes_->find(code_of(text->bytes, i)); found != codes_->end())
                out += found->second;
        }
    }

    const CodeTexts* font_codes(const std::string& name) {
        const Entry* entry = fonts_ ? dict_get(fonts_->entries, name) : nullptr;
        const auto* ref = entry ? std::get_if<Ref>(&entry->value) : nullptr;
        if (!ref) return nullptr;
        if (const auto cached = cache_.find(ref->number); cached != cache_.end()) return &cached->second;
        const auto font = resolve_dict(file_, entry->value);
        const Entry* map = font ? dict_get(font->entries, "ToUnicode") : nullptr;
        const auto cmap = map ? stream_contents(file_, map->value) : std::nullopt;
        return &cache_.emplace(ref->number, cmap ? code_texts(*cmap) : CodeTexts{}).first->second;
    }

    const PdfFile& file_;
    std::map<std::uint32_t, CodeTexts>& cache_;
    const Dict* fonts_ = nullptr;
    const CodeTexts* codes_ = nullptr;
};

std::map<char32_t, std::size_t> character_counts(std::string_view text) {
    std::map<char32_t, std::size_t> counts;
    for (std::size_t pos = 0; pos < text.size();) ++counts[base::utf8::next(text, pos)];
    return counts;
}

// Each placed line's characters, with the first line that holds each, for naming it.
struct PlacedCharacters {
    std::map<char32_t, std::size_t> counts;
    std::map<char32_t, std::string> first_line;
    std::vector<char32_t> order;

    void add(const text_engine::ComposedLine& line, std::string_view text, std::size_t story) {
        if (line.start > line.end || line.end > text.size()) return;
        const std::string_view shown = text.substr(line.start, line.end - line.start);
        for (std::size_t pos = 0; pos < shown.size();) {
            const char32_t cp = base::utf8::next(shown, pos);
            if (draws_nothing(cp) || counts[cp]++ > 0) continue;
            order.push_back(cp);
            first_line.emplace(cp, fmt::format("\"{}\" of story {}", shown, story + 1));
        }
    }
};

}  // namespace

std::optional<std::string> check_pdf_text(const std::vector<layout::compose::ComposedStory>& composition,
                                          std::string_view pdf) {
    const auto file = open_pdf(pdf);
    const auto pages = file ? pdf_pages(*file) : std::nullopt;
    if (!pages) return "the PDF's pages cannot be read";
    std::map<std::uint32_t, CodeTexts> fonts;
    PageText reader(*file, fonts);
    std::string shown;
    for (const Dict& page : pages->pages) reader.add_page(page, shown);
    const auto shown_counts = character_counts(shown);

    PlacedCharacters placed;
    for (std::size_t s = 0; s < composition.size(); ++s) {
        const layout::compose::ComposedStory& story = composition[s];
        if (story.template_page) continue;
        for (const layout::compose::StoryLine& entry : story.lines) {
            const auto& text = entry.block < story.texts.size() ? story.texts[entry.block] : nullptr;
            if (text) placed.add(entry.line, *text, s);
        }
        for (const layout::compose::TableLayout& table : story.table_layouts)
            for (const layout::compose::CellLayout& cell : table.cells)
                for (const auto& line : cell.lines)
                    if (line.paragraph < cell.texts.size()) placed.add(line, cell.texts[line.paragraph], s);
        for (const layout::compose::FootnoteArea& area : story.footnote_areas)
            for (const auto& line : area.lines)
                if (line.paragraph < area.texts.size()) placed.add(line, area.texts[line.paragraph], s);
    }
    for (const char32_t cp : placed.order) {
        const auto found = shown_counts.find(cp);
        const std::size_t in_pdf = found == shown_counts.end() ? 0 : found->second;
        if (in_pdf >= placed.counts[cp]) continue;
        std::string character;
        base::utf8::append(character, cp);
        return fmt::format("the PDF's text holds {} of the {} \"{}\" placed, first in the line {}", in_pdf,
                           placed.counts[cp], character, placed.first_line[cp]);
    }
    return std::nullopt;
}

}  // namespace pdf_engine
