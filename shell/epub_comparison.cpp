#include "shell/epub_comparison.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <vector>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "docimport/unicode_space.hpp"
#include "shell/epub_expectation.hpp"
#include "shell/epub_read_back.hpp"

namespace shell {
namespace {

using docimport::ImportBlock;
using docimport::ImportCell;
using docimport::ImportParagraph;
using docimport::ImportTable;
using docimport::RunFlags;
using Result = std::expected<void, std::string>;

constexpr std::size_t kQuoted = 24;

// A character as a reader shows it. A space or a break carries no format of its own.
struct ShownChar {
    char32_t cp = 0;
    RunFlags flags;
    const std::optional<std::string>* link = nullptr;
};

bool same_look(const ShownChar& a, const ShownChar& b) {
    return a.flags == b.flags && *a.link == *b.link;
}

RunFlags compared_flags(RunFlags flags) {
    return {flags.bold, flags.italic, flags.underline, flags.strike, false, flags.position};
}

// The characters with white space folded: a run of spaces one space, none at either end or beside a
// break.
std::vector<ShownChar> shown_chars(const ImportParagraph& paragraph) {
    static const std::optional<std::string> no_link;
    std::vector<ShownChar> out;
    for (const docimport::ImportRun& run : paragraph.runs) {
        for (std::size_t pos = 0; pos < run.text.size();) {
            char32_t cp = base::utf8::next(run.text, pos);
            if (cp != '\n' && docimport::is_white_space(cp)) cp = ' ';
            const bool space = cp == ' ' || cp == '\n';
            if (space && (out.empty() || out.back().cp == '\n')) continue;
            if (cp == '\n' && out.back().cp == ' ') out.pop_back();
            if (cp == ' ' && out.back().cp == ' ') continue;
            out.push_back(space ? ShownChar{cp, {}, &no_link}
                                : ShownChar{cp, compared_flags(run.flags), &run.link});
        }
    }
    while (!out.empty() && (out.back().cp == ' ' || out.back().cp == '\n')) out.pop_back();
    return out;
}

std::string text_of(std::span<const ShownChar> chars) {
    std::string out;
    for (const ShownChar& c : chars) base::utf8::append(out, c.cp);
    return out;
}

// Up to a few characters from `at`, for naming where a difference is.
std::string quoted(std::span<const ShownChar> chars, std::size_t at) {
    return fmt::format("\"{}\"", text_of(chars.subspan(at, std::min(kQuoted, chars.size() - at))));
}

std::string flags_text(const RunFlags& flags) {
    std::vector<std::string_view> names;
    if (flags.bold) names.push_back("bold");
    if (flags.italic) names.push_back("italic");
    if (flags.underline) names.push_back("underlined");
    if (flags.strike) names.push_back("struck through");
    if (flags.position == docimport::ImportPosition::Superscript) names.push_back("superscript");
    if (flags.position == docimport::ImportPosition::Subscript) names.push_back("subscript");
    return names.empty() ? "plain" : fmt::format("{}", fmt::join(names, ", "));
}

std::string kind_text(const ImportParagraph& paragraph) {
    if (paragraph.style == docimport::ImportStyle::Heading)
        return fmt::format("a heading of level {}", paragraph.heading_level);
    return "a paragraph";
}

// The bullets a reader gives by level all say "bullet"; a number says itself.
std::string list_text(const ImportParagraph& paragraph) {
    if (!paragraph.marker) return "none";
    const std::string& marker = *paragraph.marker;
    const bool bullet = marker == "\u2022" || marker == "\u25E6" || marker == "\u25AA";
    return fmt::format("{} at level {}", bullet ? "a bullet" : "\"" + marker + "\"", paragraph.list_level);
}

Result compare_chars(const std::vector<ShownChar>& want, const std::vector<ShownChar>& got,
                     const std::string& place) {
    const auto [w, g] = std::ranges::mismatch(want, got, {}, &ShownChar::cp, &ShownChar::cp);
    if (w != want.end() || g != got.end()) {
        const std::size_t at = static_cast<std::size_t>(w - want.begin());
        const std::size_t from = at > kQuoted / 2 ? at - kQuoted / 2 : 0;
        return std::unexpected(fmt::format("the text of {} came back as {}, not {}", place, quoted(got, from),
                                           quoted(want, from)));
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (same_look(want[i], got[i])) continue;
        std::size_t end = i;
        while (end < want.size() && !same_look(want[end], got[end])) ++end;
        const std::string text =
            fmt::format("\"{}\"", text_of(std::span(want).subspan(i, std::min(end - i, kQuoted))));
        if (want[i].flags != got[i].flags)
            return std::unexpected(fmt::format("{} in {} came back {}, not {}", text, place,
                                               flags_text(got[i].flags), flags_text(want[i].flags)));
        return std::unexpected(fmt::format("the link of {} in {} came back as {}, not {}", text, place,
                                           got[i].link->value_or("none"), want[i].link->value_or("none")));
    }
    return {};
}

Result compare_paragraph(const ImportParagraph& want, const ImportParagraph& got, const std::string& place) {
    if (kind_text(want) != kind_text(got))
        return std::unexpected(
            fmt::format("{} came back as {}, not {}", place, kind_text(got), kind_text(want)));
    if (list_text(want) != list_text(got))
        return std::unexpected(
            fmt::format("the list of {} came back as {}, not {}", place, list_text(got), list_text(want)));
    return compare_chars(shown_chars(want), shown_chars(got), place);
}

bool is_shown(const ImportBlock& block) {
    if (const auto* paragraph = std::get_if<ImportParagraph>(&block.value))
        return !shown_chars(*paragraph).empty();
    return std::holds_alternative<ImportTable>(block.value);
}

std::string block_text(const ImportBlock& block) {
    if (const auto* paragraph = std::get_if<ImportParagraph>(&block.value)) {
        const auto chars = shown_chars(*paragraph);
        return "the paragraph " + quoted(chars, 0);
    }
    return "a table";
}

Result compare_blocks(std::span<const ImportBlock> want, std::span<const ImportBlock> got,
                      const std::string& place);

std::string span_text(const ImportCell& cell) {
    return fmt::format("{} column{} and {} row{}", cell.colspan, cell.colspan == 1 ? "" : "s", cell.row_span,
                       cell.row_span == 1 ? "" : "s");
}

// A cell as placed in its table: where it starts, and whether it is the empty place of a cell above.
struct PlacedCell {
    const ImportCell* cell = nullptr;
    std::size_t row = 0;
    std::uint64_t column = 0;
    bool header = false;
};

// The cells that start in each row, placed past the places the cells above reach down into.
std::vector<PlacedCell> placed_cells(const ImportTable& table) {
    std::vector<std::uint64_t> covered_until;  // by column: the first row a cell above no longer reaches
    std::vector<PlacedCell> out;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::uint64_t column = 0;
        for (const ImportCell& cell : table.rows[r].cells) {
            const std::uint64_t width = std::max<std::uint16_t>(cell.colspan, 1);
            if (column < covered_until.size() && covered_until[column] > r) {
                column += width;
                continue;
            }
            if (covered_until.size() < column + width) covered_until.resize(column + width, 0);
            std::fill_n(covered_until.begin() + static_cast<std::ptrdiff_t>(column), width,
                        r + std::max<std::uint32_t>(cell.row_span, 1));
            out.push_back({&cell, r, column, table.rows[r].header});
            column += width;
        }
    }
    return out;
}

Result compare_table(const ImportTable& want, const ImportTable& got, const std::string& place) {
    if (want.rows.size() != got.rows.size())
        return std::unexpected(
            fmt::format("{} came back with {} rows, not {}", place, got.rows.size(), want.rows.size()));
    const std::vector<PlacedCell> want_cells = placed_cells(want);
    const std::vector<PlacedCell> got_cells = placed_cells(got);
    for (std::size_t i = 0; i < std::min(want_cells.size(), got_cells.size()); ++i) {
        const PlacedCell& w = want_cells[i];
        const PlacedCell& g = got_cells[i];
        const std::string cell = fmt::format("cell {} of row {} of {}", w.column + 1, w.row + 1, place);
        if (w.row != g.row || w.column != g.column)
            return std::unexpected(
                fmt::format("{} came back in column {} of row {}", cell, g.column + 1, g.row + 1));
        if (w.cell->colspan != g.cell->colspan || w.cell->row_span != g.cell->row_span)
            return std::unexpected(fmt::format("{} came back spanning {}, not {}", cell, span_text(*g.cell),
                                               span_text(*w.cell)));
        if (w.header != g.header)
            return std::unexpected(
                fmt::format("{} came back as {} cell", cell, g.header ? "a header" : "a body"));
        BASE_TRY(compare_blocks(w.cell->blocks, g.cell->blocks, cell));
    }
    if (want_cells.size() != got_cells.size())
        return std::unexpected(
            fmt::format("{} came back with {} cells, not {}", place, got_cells.size(), want_cells.size()));
    return {};
}

// The blocks in order; `place` names the cell they are in, or nothing for a story's blocks, which name
// their own places.
Result compare_block(const ImportBlock& want, const ImportBlock& got, const std::string& place) {
    const auto* want_paragraph = std::get_if<ImportParagraph>(&want.value);
    const auto* got_paragraph = std::get_if<ImportParagraph>(&got.value);
    const auto* got_table = std::get_if<ImportTable>(&got.value);
    if (want_paragraph && got_paragraph) return compare_paragraph(*want_paragraph, *got_paragraph, place);
    if (!want_paragraph && got_table)
        return compare_table(std::get<ImportTable>(want.value), *got_table, place);
    return std::unexpected(fmt::format("{} came back as {}", place, block_text(got)));
}

std::vector<const ImportBlock*> shown_blocks(std::span<const ImportBlock> blocks) {
    std::vector<const ImportBlock*> out;
    for (const ImportBlock& block : blocks)
        if (is_shown(block)) out.push_back(&block);
    return out;
}

Result compare_blocks(std::span<const ImportBlock> want, std::span<const ImportBlock> got,
                      const std::string& cell) {
    const auto want_shown = shown_blocks(want);
    const auto got_shown = shown_blocks(got);
    for (std::size_t i = 0; i < want_shown.size(); ++i) {
        const std::string place = fmt::format("paragraph {} of {}", i + 1, cell);
        if (i == got_shown.size()) return std::unexpected(fmt::format("{} is missing from the book", place));
        BASE_TRY(compare_block(*want_shown[i], *got_shown[i], place));
    }
    if (got_shown.size() > want_shown.size())
        return std::unexpected(fmt::format("{} came back holding {}, which the document's lacks", cell,
                                           block_text(*got_shown[want_shown.size()])));
    return {};
}

Result compare_stories(std::span<const ExpectedBlock> want, std::span<const ImportBlock> blocks) {
    const auto got = shown_blocks(blocks);
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (i == got.size())
            return std::unexpected(fmt::format("{} is missing from the book", want[i].place));
        BASE_TRY(compare_block(want[i].block, *got[i], want[i].place));
    }
    if (got.size() > want.size())
        return std::unexpected(
            fmt::format("the book holds {} that the document lacks", block_text(*got[want.size()])));
    return {};
}

Result compare_pictures(std::span<const std::vector<std::uint8_t>* const> want,
                        std::span<const BookImage> got) {
    if (want.size() != got.size())
        return std::unexpected(fmt::format("the book holds {} pictures, not {}", got.size(), want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!got[i].bytes) return std::unexpected(fmt::format("picture {} of the book has no file", i + 1));
        if (*got[i].bytes != *want[i])
            return std::unexpected(fmt::format("picture {} of the book is not the document's", i + 1));
        // The document holds no description of a picture, so the book gives an empty one.
        if (!got[i].alt) return std::unexpected(fmt::format("picture {} of the book has no alt text", i + 1));
        if (!got[i].alt->empty())
            return std::unexpected(
                fmt::format("picture {} of the book is described as \"{}\"", i + 1, *got[i].alt));
    }
    return {};
}

}  // namespace

std::expected<void, std::string> compare_book(const layout::model::Document& document,
                                              std::span<const std::byte> book,
                                              const layout::compose::CompositionJob& job) {
    BASE_TRY_INTO(back, read_book_back(book));
    const ExpectedBook want = expected_book(document, job);
    BASE_TRY(compare_stories(want.blocks, back->blocks));
    return compare_pictures(want.pictures, back->images);
}

}  // namespace shell
