#include "docimport/rtf_import.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "docimport/complex_script.hpp"
#include "docimport/rtf_blocks.hpp"
#include "docimport/rtf_fields.hpp"
#include "docimport/rtf_fonts.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::size_t kMaxGroups = 256;
constexpr std::size_t kMaxWordLength = 32;
constexpr std::size_t kMaxParameterLength = 11;

enum class RtfDestination : std::uint8_t {
    Text,
    Skip,
    FontTable,
    StyleSheet,
    ListText,
    Picture,
    Title,
    FieldInstruction,
    Footnote,
    ColourTable
};

// Colour tables longer than this are cut.
constexpr std::size_t kMaxColours = 10000;

// A field instruction longer than this is no hyperlink the reader keeps.
constexpr std::size_t kMaxInstruction = 0x10000;

struct RtfGroup {
    bool declares_style = false;
    std::int32_t declared_style = 0;
    std::uint8_t unicode_skip = 1;
    std::int32_t font = 0;
    float font_size = 12;
    float opened_size = 12;  // the size the group began with
    // Half points up or down, and the size they were set against: a raised run in a smaller size is a
    // superscript, as other programs write one.
    std::int32_t raise = 0;
    float raised_from = 12;
    RunFlags flags;
    bool complex_bold = false;  // of complex-script letters
    bool complex_italic = false;
    bool hidden = false;
    bool deleted = false;   // a tracked deletion, which the text as it now stands leaves out
    bool text_box = false;  // the group of a text box's text
    RtfDestination destination = RtfDestination::Text;
    std::optional<std::string> link;  // the target of the hyperlink field the text stands in
};

constexpr std::array<std::string_view, 36> kSkippedDestinations = {
    "info",         "object",    "header",    "headerl",
    "headerr",      "headerf",   "footer",    "footerl",
    "footerr",      "footerf",   "footnote",  "annotation",
    "nonshppict",   "xe",        "tc",        "txe",
    "rxe",          "datafield", "themedata", "colorschememapping",
    "latentstyles", "datastore", "listtable", "listoverridetable",
    "rsidtbl",      "generator", "mmathPr",   "pgdsctbl",
    "filetbl",      "revtbl",    "bkmkstart", "bkmkend",
    "sp",           "sn",        "sv",        "nonesttables",
};

bool is_skipped_destination(std::string_view word) {
    return std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
           kSkippedDestinations.end();
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool switched_on(std::optional<std::int32_t> number) {
    return !number || *number != 0;
}

// Every kind of underline Word writes: plain, words only, dotted, double, thick, dashed and wavy ones.
bool is_underline_word(std::string_view word) {
    static constexpr std::array<std::string_view, 17> kWords = {
        "ul",      "uld",      "ulw",       "uldb",       "ulth",     "uldash",
        "uldashd", "uldashdd", "ulldash",   "ulwave",     "ulhwave",  "ululdbwave",
        "ulthd",   "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Whether the file writes the bold or italic of complex-script letters (\ab, \ai) at all: a program that
// writes neither shows its bold and italic on every letter.
bool writes_complex_forms(std::string_view bytes) {
    for (std::size_t at = bytes.find("\\a"); at != std::string_view::npos; at = bytes.find("\\a", at + 2)) {
        if (at + 2 >= bytes.size() || (at > 0 && bytes[at - 1] == '\\')) continue;
        const char after = at + 3 < bytes.size() ? bytes[at + 3] : ' ';
        if ((bytes[at + 2] == 'b' || bytes[at + 2] == 'i') &&
            !std::isalpha(static_cast<unsigned char>(after)))
            return true;
    }
    return false;
}

class RtfReader {
  public:
    explicit RtfReader(std::string_view bytes) : input_(bytes), complex_forms_(writes_complex_forms(bytes)) {}

    std::expected<ImportParagraphs, ImportError> run() {
        while (pos_ < input_.size() && !done_) {
            read_token();
            if (blocks_.failed) break;
        }
        flush_bytes();
        end_surrogate();
        finish_rtf_blocks(blocks_);
        if (blocks_.failed) return std::unexpected(ImportError::TooLarge);
        ImportParagraphs result;
        result.blocks = std::move(blocks_.blocks);
        const std::string_view title = trim_white_space(title_);
        if (!title.empty()) result.title = std::string(title);
        return result;
    }

  private:
    RtfGroup* group() { return groups_.empty() ? nullptr : &groups_.back(); }
    RtfDestination destination() const {
        return groups_.empty() ? RtfDestination::Text : groups_.back().destination;
    }

    void read_token() {
        const char c = input_[pos_];
        if (c == '\n' || c == '\r') {
            ++pos_;
        } else if (c == '{') {
            ++pos_;
            open_group();
        } else if (c == '}') {
            ++pos_;
            close_group();
        } else if (c == '\\') {
            ++pos_;
            read_control();
        } else {
            read_text();
        }
    }

    void open_group() {
        flush_bytes();
        if (groups_.size() >= kMaxGroups) {
            blocks_.failed = true;
            return;
        }
        RtfGroup next = groups_.empty() ? RtfGroup{} : groups_.back();
        next.declares_style = false;
        next.declared_style = 0;
        next.text_box = false;
        next.opened_size = next.font_size;
        groups_.push_back(next);
    }

    void close_group() {
        flush_bytes();
        if (groups_.empty()) {
            done_ = true;
            return;
        }
        const RtfGroup closed = groups_.back();
        groups_.pop_back();
        const RtfDestination outer = destination();
        const bool outer_same = !groups_.empty() && outer == closed.destination;
        if (closed.destination == RtfDestination::Picture && !outer_same) finish_rtf_picture(blocks_);
        if (closed.destination == RtfDestination::ListText && !outer_same) fix_rtf_list_text(blocks_);
        if (closed.destination == RtfDestination::Footnote && !outer_same && blocks_.account.add_block())
            add_footnote(blocks_.paragraph, footnote_text_);
        if (closed.text_box) close_rtf_text_box(blocks_);
        if (closed.destination == RtfDestination::StyleSheet && closed.declares_style)
            store_rtf_style_name(blocks_);
        // The field's result, which follows its instruction, links to the target the instruction names.
        if (closed.destination == RtfDestination::FieldInstruction && !outer_same && !groups_.empty())
            groups_.back().link = rtf_hyperlink_target(field_instruction_);
        if (groups_.empty()) done_ = true;
    }

    void read_text() {
        std::size_t end = pos_;
        while (end < input_.size() && input_[end] != '\\' && input_[end] != '{' && input_[end] != '}' &&
               input_[end] != '\n' && input_[end] != '\r') {
            ++end;
        }
        std::string_view run = input_.substr(pos_, end - pos_);
        pos_ = end;
        const RtfDestination d = destination();
        if (d == RtfDestination::Picture) {
            add_rtf_picture_data(blocks_, run);
            return;
        }
        if (d == RtfDestination::Skip) return;
        const std::size_t dropped = std::min<std::size_t>(pending_skip_, run.size());
        pending_skip_ -= static_cast<std::uint32_t>(dropped);
        run.remove_prefix(dropped);
        buffer_byte_text(run);
    }

    void buffer_byte_text(std::string_view bytes) {
        if (bytes.empty()) return;
        if (byte_buffer_.empty()) buffer_font_ = groups_.empty() ? 0 : groups_.back().font;
        byte_buffer_ += bytes;
    }

    void flush_bytes() {
        if (byte_buffer_.empty()) return;
        const std::string text = decode_rtf_bytes(fonts_, document_encoding_, buffer_font_, byte_buffer_);
        byte_buffer_.clear();
        emit(text);
    }

    void read_control() {
        if (pos_ >= input_.size()) return;  // a lone backslash at the end
        const char c = input_[pos_];
        if (c == '\n' || c == '\r') {
            ++pos_;
            flush_bytes();
            dispatch("par", std::nullopt);
            return;
        }
        if (!is_letter(c)) {
            ++pos_;
            if (c == '\'') {
                read_hex_escape();
                return;
            }
            flush_bytes();
            if (c == '*') {
                ignorable_ = true;
                return;
            }
            dispatch(std::string_view(&input_[pos_ - 1], 1), std::nullopt);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < input_.size() && pos_ - start < kMaxWordLength && is_letter(input_[pos_])) ++pos_;
        const std::string_view word = input_.substr(start, pos_ - start);
        const std::size_t number_start = pos_;
        if (pos_ < input_.size() && input_[pos_] == '-') ++pos_;
        while (pos_ < input_.size() && pos_ - number_start < kMaxParameterLength && input_[pos_] >= '0' &&
               input_[pos_] <= '9') {
            ++pos_;
        }
        std::optional<std::int32_t> number;
        std::string_view parameter = input_.substr(number_start, pos_ - number_start);
        if (parameter.starts_with('-') ? parameter.size() > 1 : !parameter.empty()) {
            std::int32_t value = 0;
            const auto [ptr, ec] =
                std::from_chars(parameter.data(), parameter.data() + parameter.size(), value);
            if (ec == std::errc{} && ptr == parameter.data() + parameter.size()) number = value;
        }
        if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;
        flush_bytes();
        if (word == "bin") {
            if (number && *number > 0) {
                const std::size_t n =
                    std::min<std::size_t>(static_cast<std::size_t>(*number), input_.size() - pos_);
                if (destination() == RtfDestination::Picture)
                    add_rtf_picture_bytes(blocks_, input_.substr(pos_, n));
                pos_ += n;
            }
            return;
        }
        dispatch(word, number);
    }

    void read_hex_escape() {
        if (input_.size() - pos_ < 2) {
            pos_ = input_.size();
            done_ = true;
            return;
        }
        // "+5" reads as the single digit 5, as a signed hexadecimal parse would take it.
        const int high = input_[pos_] == '+' ? 0 : hex_digit(input_[pos_]);
        const int low = hex_digit(input_[pos_ + 1]);
        pos_ += 2;
        if (high < 0 || low < 0) return;
        if (pending_skip_ > 0) {
            --pending_skip_;
            return;
        }
        if (destination() == RtfDestination::Picture) return;
        const char byte = static_cast<char>(high << 4 | low);
        buffer_byte_text(std::string_view(&byte, 1));
    }

    void dispatch(std::string_view word, std::optional<std::int32_t> number) {
        apply_word(word, number);
        ignorable_ = false;
    }

    void apply_word(std::string_view word, std::optional<std::int32_t> number) {
        RtfGroup* g = group();
        if (g == nullptr) return;
        if (word == "title") {
            g->destination = RtfDestination::Title;
            return;
        }
        const RtfDestination d = g->destination;
        if (d == RtfDestination::Skip) return;
        if (d == RtfDestination::Picture) {
            // Property groups inside a picture ({\*\picprop{\sp{\sn ...}{\sv ...}}}) are skipped, so
            // their letters never reach the picture data.
            if (ignorable_ || is_skipped_destination(word)) {
                g->destination = RtfDestination::Skip;
                return;
            }
            apply_picture_word(word, number);
            return;
        }
        if (d == RtfDestination::Footnote) {
            // The note's paragraphs are lines of its text; their settings are none of the body's.
            if (is_skipped_destination(word) || ignorable_) {
                g->destination = RtfDestination::Skip;
            } else if (word == "par") {
                emit("\n");
            } else {
                apply_character_word(*g, word, number);
            }
            return;
        }
        if (word == "footnote" && d == RtfDestination::Text) {
            g->destination = RtfDestination::Footnote;
            footnote_text_.clear();
            return;
        }
        if (word == "fonttbl") {
            g->destination = RtfDestination::FontTable;
            return;
        }
        if (word == "colortbl") {
            g->destination = RtfDestination::ColourTable;
            colours_.clear();
            colour_entry_.reset();
            return;
        }
        if (d == RtfDestination::ColourTable) {
            read_colour_word(word, number);
            return;
        }
        if (word == "stylesheet") {
            g->destination = RtfDestination::StyleSheet;
            return;
        }
        if (word == "listtext" || word == "pntext") {
            g->destination = RtfDestination::ListText;
            blocks_.list_item = true;
            blocks_.list_text.clear();
            return;
        }
        if (word == "pict") {
            g->destination = RtfDestination::Picture;
            blocks_.start_picture();
            return;
        }
        if (word == "fldinst") {
            g->destination = RtfDestination::FieldInstruction;
            field_instruction_.clear();
            return;
        }
        // A text box's paragraphs follow the one it stands in; in a table they cannot be told apart.
        if (word == "shptxt" && d == RtfDestination::Text) {
            if (open_rtf_text_box(blocks_)) {
                g->text_box = true;
            } else {
                g->destination = RtfDestination::Skip;
            }
            return;
        }
        // The row of a nested table is defined and ended in a group of its own.
        if (word == "shp" || word == "shpinst" || word == "shppict" || word == "nesttableprops") return;
        if (is_skipped_destination(word) || ignorable_) {
            g->destination = RtfDestination::Skip;
            return;
        }
        if (apply_character_word(*g, word, number)) return;
        apply_paragraph_word(*g, word, number);
    }

    // "red", "green" and "blue" give the entry that the next ";" ends; an entry of none is the automatic
    // colour.
    void read_colour_word(std::string_view word, std::optional<std::int32_t> number) {
        std::uint8_t ImportColour::*channel = nullptr;
        if (word == "red") channel = &ImportColour::r;
        if (word == "green") channel = &ImportColour::g;
        if (word == "blue") channel = &ImportColour::b;
        if (channel == nullptr) return;
        if (!colour_entry_) colour_entry_.emplace();
        (*colour_entry_).*channel = static_cast<std::uint8_t>(std::clamp(number.value_or(0), 0, 255));
    }

    void end_colour_entries(std::string_view text) {
        for (const char c : text) {
            if (c != ';') continue;
            if (colours_.size() < kMaxColours) colours_.push_back(colour_entry_);
            colour_entry_.reset();
        }
    }

    std::optional<ImportColour> colour_at(std::optional<std::int32_t> index) const {
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= colours_.size()) return std::nullopt;
        return colours_[static_cast<std::size_t>(*index)];
    }

    void apply_picture_word(std::string_view word, std::optional<std::int32_t> number) {
        if (word == "pngblip") {
            blocks_.picture_format = RtfPictureFormat::Png;
        } else if (word == "jpegblip") {
            blocks_.picture_format = RtfPictureFormat::Jpeg;
        } else if (word == "picwgoal") {
            blocks_.goal_width = static_cast<float>(number.value_or(0)) / 20.0f;
        } else if (word == "pichgoal") {
            blocks_.goal_height = static_cast<float>(number.value_or(0)) / 20.0f;
        } else if (word == "picscalex") {
            blocks_.scale_x = number ? static_cast<float>(*number) / 100.0f : 1.0f;
        } else if (word == "picscaley") {
            blocks_.scale_y = number ? static_cast<float>(*number) / 100.0f : 1.0f;
        }
    }

    // The words of the table of character words; false for any other word.
    bool apply_character_word(RtfGroup& g, std::string_view word, std::optional<std::int32_t> number) {
        if (word == "b") {
            g.flags.bold = switched_on(number);
        } else if (word == "i") {
            g.flags.italic = switched_on(number);
        } else if (word == "ab") {
            g.complex_bold = switched_on(number);
        } else if (word == "ai") {
            g.complex_italic = switched_on(number);
        } else if (is_underline_word(word)) {
            g.flags.underline = switched_on(number);
        } else if (word == "ulnone") {
            g.flags.underline = false;
        } else if (word == "strike" || word == "striked") {
            g.flags.strike = switched_on(number);
        } else if (word == "super" || word == "sub") {
            const ImportPosition position =
                word == "super" ? ImportPosition::Superscript : ImportPosition::Subscript;
            if (switched_on(number))
                g.flags.position = position;
            else if (g.flags.position == position)
                g.flags.position = ImportPosition::Normal;
        } else if (word == "nosupersub") {
            g.flags.position = ImportPosition::Normal;
            g.raise = 0;
        } else if (word == "up" || word == "dn") {
            const std::int32_t half_points = std::clamp(number.value_or(6), 0, 0x7fff);
            g.raise = word == "up" ? half_points : -half_points;
            g.raised_from = g.opened_size;
        } else if (word == "caps" || word == "scaps") {
            // Capitals win over small capitals where both are on.
            const ImportCaps caps = word == "caps" ? ImportCaps::AllCaps : ImportCaps::SmallCaps;
            if (!switched_on(number)) {
                if (g.flags.caps == caps) g.flags.caps = ImportCaps::Normal;
            } else if (caps == ImportCaps::AllCaps || g.flags.caps == ImportCaps::Normal) {
                g.flags.caps = caps;
            }
        } else if (word == "cf") {
            g.flags.colour = colour_at(number);
        } else if (word == "v") {
            g.hidden = switched_on(number);
        } else if (word == "deleted") {
            g.deleted = switched_on(number);
        } else if (word == "fs") {
            g.font_size = number ? static_cast<float>(std::clamp(*number, 2, 400)) / 2.0f : 12.0f;
        } else if (word == "plain") {
            g.font_size = 12;
            g.flags = RunFlags{};
            g.complex_bold = false;
            g.complex_italic = false;
            g.raise = 0;
            g.hidden = false;
            g.deleted = false;
        } else if (word == "f") {
            if (g.destination == RtfDestination::FontTable) {
                font_entry_ = RtfFontEntry{number.value_or(0), std::nullopt, {}};
            } else {
                g.font = number.value_or(0);
            }
        } else if (word == "fcharset") {
            if (g.destination == RtfDestination::FontTable) font_entry_.charset = number;
        } else if (word == "ansicpg") {
            if (number && *number >= 0) {
                if (auto encoding = encoding_for_code_page(static_cast<std::uint32_t>(*number))) {
                    document_encoding_ = *encoding;
                }
            }
        } else if (word == "uc") {
            g.unicode_skip = static_cast<std::uint8_t>(number ? std::clamp(*number, 0, 8) : 1);
        } else if (word == "u") {
            emit_unicode(number.value_or(0), rtf_font_is_symbol(fonts_, g.font));
            pending_skip_ = g.unicode_skip;
        } else if (word == "\\" || word == "{" || word == "}") {
            emit(word);
        } else if (word == "_") {
            emit("\u2011");
        } else if (word == "-") {
            emit("\u00ad");
        } else if (word == "~") {
            emit("\u00a0");
        } else if (word == "tab") {
            emit("\t");
        } else if (word == "line") {
            emit("\n");
        } else if (word == "emdash") {
            emit("\u2014");
        } else if (word == "endash") {
            emit("\u2013");
        } else if (word == "bullet") {
            emit("\u2022");
        } else if (word == "lquote") {
            emit("\u2018");
        } else if (word == "rquote") {
            emit("\u2019");
        } else if (word == "ldblquote") {
            emit("\u201c");
        } else if (word == "rdblquote") {
            emit("\u201d");
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            emit(" ");
        } else {
            return false;
        }
        return true;
    }

    void apply_paragraph_word(RtfGroup& g, std::string_view word, std::optional<std::int32_t> number) {
        const bool text = g.destination == RtfDestination::Text;
        if (word == "s" && g.destination == RtfDestination::StyleSheet) {
            blocks_.current_style = number.value_or(0);
            blocks_.style_name.clear();
            if (number) {
                g.declares_style = true;
                g.declared_style = *number;
            }
        } else if (word == "par") {
            if (text) start_section_page();
            if (text) end_rtf_paragraph(blocks_, false);
        } else if (word == "sect") {
            if (!blocks_.paragraph.runs.empty()) end_rtf_paragraph(blocks_, false);
            // The next section starts a page unless its own words say it runs on or takes a column.
            if (text) section_starts_page_ = true;
        } else if (word == "sbknone" || word == "sbkcol") {
            section_starts_page_ = false;
        } else if (word == "page") {
            end_rtf_paragraph(blocks_, false);
            if (!blocks_.pending_table) blocks_.blocks.push_back(ImportBlock{ImportBlock::PageBreak{}});
        } else if (word == "pagebb") {
            // A paragraph that starts a page, as word processors write a page break of their own; given
            // before its text, so the break goes before the paragraph.
            if (text) break_page_before_paragraph();
        } else if (word == "pard") {
            if (text) blocks_.reset_paragraph_properties();
        } else if (word == "s") {
            if (text) blocks_.props.style = number;
        } else if (word == "li") {
            blocks_.props.left_indent = number.value_or(0);
        } else if (word == "ql") {
            blocks_.props.align = ImportAlign::Start;
        } else if (word == "qc") {
            blocks_.props.align = ImportAlign::Center;
        } else if (word == "qr") {
            blocks_.props.align = ImportAlign::Right;
        } else if (word == "qj" || word == "qd") {
            blocks_.props.align = ImportAlign::Justify;
        } else if (word == "outlinelevel") {
            if (number) {
                blocks_.props.outline_level = static_cast<std::uint8_t>(std::clamp(*number, 0, 9));
            } else {
                blocks_.props.outline_level.reset();
            }
        } else if (word == "ls") {
            blocks_.props.list = true;
        } else if (word == "ilvl") {
            blocks_.props.list_level = static_cast<std::uint8_t>(std::clamp(number.value_or(0), 0, 8));
        } else if (word == "intbl") {
            blocks_.props.in_table = true;
        } else if (word == "itap") {
            blocks_.props.nesting = static_cast<std::uint8_t>(std::clamp(number.value_or(1), 0, 32));
            if (blocks_.props.nesting > 0) blocks_.props.in_table = true;
        } else if (read_rtf_row_definition(blocks_, word, number, colour_at(number))) {
        } else if (word == "cell") {
            end_rtf_cell(blocks_);
        } else if (word == "row") {
            end_rtf_row(blocks_);
        } else if (word == "nestcell") {
            end_rtf_nested_cell(blocks_);
        } else if (word == "nestrow") {
            end_rtf_nested_row(blocks_);
        }
    }

    // A character beyond U+FFFF comes as two "u" words, its UTF-16 surrogates: the first waits for the
    // second.
    void emit_unicode(std::int32_t value, bool symbol_font) {
        const std::int32_t unit = value < 0 ? value + 65536 : value;
        if (high_surrogate_ && unit >= 0xDC00 && unit <= 0xDFFF) {
            const char32_t c =
                0x10000 + ((*high_surrogate_ - 0xD800) << 10) + static_cast<char32_t>(unit - 0xDC00);
            high_surrogate_.reset();
            std::string text;
            base::utf8::append(text, c);
            emit(text);
            return;
        }
        end_surrogate();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_surrogate_ = static_cast<char32_t>(unit);
            return;
        }
        std::string text;
        base::utf8::append(text, rtf_unicode_char(value, symbol_font));
        emit(text);
    }

    // A first surrogate that no second one followed stands for a character that can't be read.
    void end_surrogate() {
        if (!high_surrogate_) return;
        high_surrogate_.reset();
        emit("\uFFFD");
    }

    // A page break before the paragraph about to be read, outside tables.
    void break_page_before_paragraph() {
        if (blocks_.paragraph.runs.empty() && !blocks_.pending_table && !blocks_.props.in_table)
            blocks_.blocks.push_back(ImportBlock{ImportBlock::PageBreak{}});
    }

    // The first paragraph of a section that starts a page, once its text or its end comes.
    void start_section_page() {
        if (std::exchange(section_starts_page_, false)) break_page_before_paragraph();
    }

    ScriptedFlags run_flags(const RtfGroup& g) const {
        RunFlags flags = g.flags;
        if (flags.position == ImportPosition::Normal && g.raise != 0 && g.font_size < g.raised_from)
            flags.position = g.raise > 0 ? ImportPosition::Superscript : ImportPosition::Subscript;
        if (!complex_forms_) return {flags, flags.bold, flags.italic};
        return {flags, g.complex_bold, g.complex_italic};
    }

    void emit(std::string_view text) {
        end_surrogate();
        if (!blocks_.account.add(text.size())) {
            blocks_.failed = true;
            return;
        }
        const RtfGroup* g = group();
        switch (destination()) {
            case RtfDestination::Text:
                if (g != nullptr && (g->hidden || g->deleted)) return;
                start_section_page();
                blocks_.stats.size = g != nullptr ? g->font_size : 12.0f;
                note_run_text(blocks_.stats, text, g != nullptr && g->flags.bold);
                add_scripted_run(blocks_.paragraph, text, g != nullptr ? run_flags(*g) : ScriptedFlags{},
                                 g != nullptr ? g->link : std::nullopt);
                break;
            case RtfDestination::FieldInstruction:
                if (field_instruction_.size() + text.size() <= kMaxInstruction) field_instruction_ += text;
                break;
            case RtfDestination::FontTable:
                record_rtf_font(fonts_, font_entry_, text);
                break;
            case RtfDestination::StyleSheet:
                add_rtf_style_text(blocks_, text);
                break;
            case RtfDestination::ListText:
                blocks_.list_text += text;
                break;
            case RtfDestination::Title:
                title_ += text;
                break;
            case RtfDestination::Footnote:
                if (g == nullptr || !(g->hidden || g->deleted)) footnote_text_ += text;
                break;
            case RtfDestination::ColourTable:
                end_colour_entries(text);
                break;
            case RtfDestination::Skip:
            case RtfDestination::Picture:
                break;
        }
    }

    std::string_view input_;
    bool complex_forms_ = false;
    bool section_starts_page_ = false;  // a section break was read, and its section starts a page
    std::size_t pos_ = 0;
    bool done_ = false;
    std::vector<RtfGroup> groups_;
    std::string byte_buffer_;
    std::string footnote_text_;
    std::int32_t buffer_font_ = 0;
    std::uint32_t pending_skip_ = 0;
    bool ignorable_ = false;
    RtfFontTable fonts_;
    RtfFontEntry font_entry_;
    TextEncoding document_encoding_ = windows_1252_encoding();
    RtfBlocks blocks_;
    std::string title_;
    std::string field_instruction_;
    std::optional<char32_t> high_surrogate_;
    std::vector<std::optional<ImportColour>> colours_;  // none: the automatic colour
    std::optional<ImportColour> colour_entry_;
};

}  // namespace

std::expected<ImportParagraphs, ImportError> import_rtf(std::string_view bytes) {
    return RtfReader(bytes).run();
}

}  // namespace docimport
