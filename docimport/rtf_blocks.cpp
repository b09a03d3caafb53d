#include "docimport/rtf_blocks.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "base/utf8.hpp"
#include "docimport/import_colour.hpp"
#include "docimport/paragraph_edits.hpp"
#include "docimport/rtf_cells.hpp"
#include "docimport/style_roles.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

constexpr std::uint64_t kPictureLimit = 0x10000000;

void count_block(RtfBlocks& blocks) {
    if (!blocks.account.add_block()) blocks.failed = true;
}

std::uint8_t indent_steps(std::int32_t left_indent) {
    if (left_indent <= 0) return 0;
    return static_cast<std::uint8_t>(std::min(left_indent / 360, 6));
}

bool all_ascii_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint8_t> style_heading(const RtfBlocks& blocks) {
    if (blocks.props.style) {
        const auto name = blocks.style_names.find(*blocks.props.style);
        if (name != blocks.style_names.end()) {
            if (const auto level = heading_level_of_style(name->second)) return level;
        }
    }
    if (blocks.props.outline_level && *blocks.props.outline_level < 9) {
        return static_cast<std::uint8_t>(*blocks.props.outline_level < 2 ? *blocks.props.outline_level + 1
                                                                         : 3);
    }
    return std::nullopt;
}

void place_pending_table(RtfBlocks& blocks) {
    if (blocks.pending_table) fit_rtf_table_grid(blocks);
    blocks.merges_down.clear();
    blocks.row_edges.clear();
    blocks.edges_known = true;
    if (!blocks.pending_table) return;
    blocks.blocks.push_back(ImportBlock{std::move(*blocks.pending_table)});
    blocks.pending_table.reset();
}

// The tables nested deeper than `depth` end: each goes, with its rows done, into the cell that holds it.
void close_nested_tables(RtfBlocks& blocks, std::size_t depth) {
    const std::size_t keep = depth > 1 ? depth - 1 : 0;
    while (blocks.nested.size() > keep) {
        ImportTable table = std::move(blocks.nested.back().table);
        blocks.nested.pop_back();
        if (table.rows.empty()) continue;
        std::vector<ImportBlock>& holder =
            blocks.nested.empty() ? blocks.cell_blocks : blocks.nested.back().cell_blocks;
        holder.push_back(ImportBlock{std::move(table)});
    }
}

// The nested table that the paragraph's nesting puts it in, with the tables around it opened.
RtfBlocks::NestedTable& open_nested_table(RtfBlocks& blocks) {
    while (blocks.nested.size() < blocks.props.nesting - 1u) blocks.nested.emplace_back();
    return blocks.nested[blocks.props.nesting - 2u];
}

// Where the paragraph that ends in a cell goes: the cell of its nesting.
std::vector<ImportBlock>& open_cell_blocks(RtfBlocks& blocks) {
    if (blocks.props.nesting < 2) {
        close_nested_tables(blocks, 1);
        return blocks.cell_blocks;
    }
    close_nested_tables(blocks, blocks.props.nesting);
    return open_nested_table(blocks).cell_blocks;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t RtfBlocks::RowStart::edge() const {
    const std::int64_t room = before_in_twips ? std::max(before, 0) : 0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left + room, INT32_MIN, INT32_MAX));
}

std::optional<ImportColour> RtfBlocks::CellShading::colour() const {
    if (shade <= 0) return background;
    return shade_colour(pattern, background, static_cast<float>(std::min(shade, 10'000)) / 100.0f);
}

void RtfBlocks::reset_paragraph_properties() {
    props = ParagraphProps{};
}

void RtfBlocks::start_picture() {
    picture.clear();
    picture_format = RtfPictureFormat::None;
    goal_width = 0;
    goal_height = 0;
    scale_x = 1;
    scale_y = 1;
    half_byte.reset();
}

void end_rtf_paragraph(RtfBlocks& blocks, bool cell_end) {
    count_block(blocks);
    ImportParagraph paragraph = std::move(blocks.paragraph);
    blocks.paragraph = ImportParagraph{};
    const std::uint8_t steps = indent_steps(blocks.props.left_indent);
    if (const auto level = style_heading(blocks)) {
        paragraph.style = ImportStyle::Heading;
        paragraph.heading_level = *level;
        paragraph.align = blocks.props.align;
        paragraph.indent = steps;
        paragraph.marker.reset();
    } else {
        paragraph.style = ImportStyle::Body;
        paragraph.align = blocks.props.align;
        if (blocks.list_item) {
            if (blocks.list_text.empty()) {
                paragraph.marker = "\u2022";
            } else {
                paragraph.marker =
                    all_ascii_digits(blocks.list_text) ? blocks.list_text + "." : blocks.list_text;
            }
        } else if (blocks.props.list) {
            paragraph.marker = "\u2022";
        }
        if (paragraph.marker) {
            paragraph.list_level = blocks.props.list_level;
            paragraph.indent = 0;
        } else {
            paragraph.indent = steps;
        }
    }
    blocks.list_item = false;
    blocks.list_text.clear();
    const bool had_marker = paragraph.marker.has_value();
    detect_typed_marker(paragraph);
    // A list written as typed markers before a tab (as pandoc writes them) shows its levels by indent
    // alone: each quarter inch beyond the first is one level deeper.
    if (!had_marker && paragraph.marker) paragraph.list_level = steps > 1 ? steps - 1 : 0;
    if (paragraph.style == ImportStyle::Body && !paragraph.marker && blocks.stats.visible_chars >= 1 &&
        blocks.stats.visible_chars <= 160) {
        std::uint8_t level = 0;
        if (blocks.stats.max_size >= 19.5f) {
            level = 1;
        } else if (blocks.stats.max_size >= 15.0f) {
            level = 2;
        } else if (blocks.stats.max_size >= 13.0f && blocks.stats.all_bold) {
            level = 3;
        }
        if (level != 0) {
            paragraph.style = ImportStyle::Heading;
            paragraph.heading_level = level;
        }
    }
    blocks.reset_stats();
    if (!(cell_end || blocks.props.in_table)) {
        close_nested_tables(blocks, 0);
        place_pending_table(blocks);
        blocks.blocks.push_back(ImportBlock{std::move(paragraph)});
        if (blocks.held.empty()) {
            for (ImportBlock& block : std::exchange(blocks.box_blocks, {}))
                blocks.blocks.push_back(std::move(block));
        }
    } else if (!paragraph.runs.empty() || paragraph.marker) {
        open_cell_blocks(blocks).push_back(ImportBlock{std::move(paragraph)});
    }
}

void end_rtf_cell(RtfBlocks& blocks) {
    count_block(blocks);
    end_rtf_paragraph(blocks, true);
    close_nested_tables(blocks, 1);
    ImportCell cell;
    cell.blocks = std::move(blocks.cell_blocks);
    blocks.cell_blocks.clear();
    blocks.row_cells.push_back(std::move(cell));
}

void end_rtf_row(RtfBlocks& blocks) {
    close_nested_tables(blocks, 1);
    if (!blocks.cell_blocks.empty()) {
        ImportCell cell;
        cell.blocks = std::move(blocks.cell_blocks);
        blocks.cell_blocks.clear();
        blocks.row_cells.push_back(std::move(cell));
    }
    std::vector<ImportCell> cells = std::move(blocks.row_cells);
    blocks.row_cells.clear();
    if (cells.empty()) return;
    count_block(blocks);
    if (!blocks.pending_table) blocks.pending_table.emplace();
    ImportTable& table = *blocks.pending_table;
    ImportRow row;
    if (blocks.header_row) {
        row.header = true;
    } else if (table.rows.empty()) {
        const std::vector<ImportRun> runs = visible_row_runs(cells);
        row.header = !runs.empty() &&
                     std::all_of(runs.begin(), runs.end(), [](const ImportRun& r) { return r.flags.bold; });
    }
    if (table.rows.empty() && blocks.cell_edges.size() == cells.size())
        table.column_widths = widths_between(blocks.row_start.edge(), blocks.cell_edges);
    row.cells = merge_rtf_row_cells(blocks, std::move(cells));
    table.rows.push_back(std::move(row));
    blocks.props.in_table = false;
}

bool open_rtf_text_box(RtfBlocks& blocks) {
    if (blocks.props.in_table || blocks.pending_table || blocks.held.size() >= 4) return false;
    blocks.held.push_back(RtfBlocks::HeldParagraph{
        std::exchange(blocks.paragraph, {}), blocks.stats, blocks.props, blocks.list_item,
        std::exchange(blocks.list_text, {}), blocks.blocks.size()});
    blocks.reset_stats();
    blocks.reset_paragraph_properties();
    blocks.list_item = false;
    return true;
}

void close_rtf_text_box(RtfBlocks& blocks) {
    if (blocks.held.empty()) return;
    if (!blocks.paragraph.runs.empty()) end_rtf_paragraph(blocks, false);
    place_pending_table(blocks);
    RtfBlocks::HeldParagraph held = std::move(blocks.held.back());
    blocks.held.pop_back();
    const auto first =
        blocks.blocks.begin() + static_cast<std::ptrdiff_t>(std::min(held.first_block, blocks.blocks.size()));
    for (auto it = first; it != blocks.blocks.end(); ++it) blocks.box_blocks.push_back(std::move(*it));
    blocks.blocks.erase(first, blocks.blocks.end());
    blocks.paragraph = std::move(held.paragraph);
    blocks.stats = held.stats;
    blocks.props = held.props;
    blocks.list_item = held.list_item;
    blocks.list_text = std::move(held.list_text);
}

void end_rtf_nested_cell(RtfBlocks& blocks) {
    count_block(blocks);
    if (blocks.props.nesting < 2) blocks.props.nesting = 2;
    end_rtf_paragraph(blocks, true);
    RtfBlocks::NestedTable& nested = open_nested_table(blocks);
    close_nested_tables(blocks, blocks.props.nesting);
    ImportCell cell;
    cell.blocks = std::move(nested.cell_blocks);
    nested.cell_blocks.clear();
    nested.row_cells.push_back(std::move(cell));
}

void end_rtf_nested_row(RtfBlocks& blocks) {
    if (blocks.props.nesting < 2 || blocks.nested.size() < blocks.props.nesting - 1u) return;
    RtfBlocks::NestedTable& nested = blocks.nested[blocks.props.nesting - 2u];
    if (nested.row_cells.empty()) return;
    count_block(blocks);
    ImportRow row;
    row.cells = std::move(nested.row_cells);
    nested.row_cells.clear();
    nested.table.rows.push_back(std::move(row));
}

namespace {

using RowWordRead = void (*)(RtfBlocks&, std::optional<std::int32_t>, const std::optional<ImportColour>&);

void start_row_definition(RtfBlocks& blocks, std::optional<std::int32_t>,
                          const std::optional<ImportColour>&) {
    blocks.cell_edges.clear();
    blocks.cell_merges.clear();
    blocks.next_merge = {};
    blocks.cell_shadings.clear();
    blocks.next_shading = {};
    blocks.header_row = false;
    blocks.row_start = {};
}

// "cellx": the cell definition ends at the edge.
void add_cell_edge(RtfBlocks& blocks, std::optional<std::int32_t> edge, const std::optional<ImportColour>&) {
    blocks.cell_edges.push_back(edge.value_or(0));
    blocks.cell_merges.push_back(blocks.next_merge);
    blocks.next_merge = {};
    blocks.cell_shadings.push_back(blocks.next_shading.colour());
    blocks.next_shading = {};
}

constexpr std::pair<std::string_view, RowWordRead> kRowWords[] = {
    {"trowd", start_row_definition},
    {"trleft", [](RtfBlocks& b, auto n, const auto&) { b.row_start.left = n.value_or(0); }},
    {"trwWidthB", [](RtfBlocks& b, auto n, const auto&) { b.row_start.before = n.value_or(0); }},
    // 3: the width is in twentieths of a point, as the cells' edges are.
    {"trftsWidthB", [](RtfBlocks& b, auto n, const auto&) { b.row_start.before_in_twips = n == 3; }},
    {"cellx", add_cell_edge},
    {"clmgf", [](RtfBlocks& b, auto, const auto&) { b.next_merge.first = true; }},
    {"clmrg", [](RtfBlocks& b, auto, const auto&) { b.next_merge.next = true; }},
    {"clvmgf", [](RtfBlocks& b, auto, const auto&) { b.next_merge.top = true; }},
    {"clvmrg", [](RtfBlocks& b, auto, const auto&) { b.next_merge.below = true; }},
    {"clcbpat", [](RtfBlocks& b, auto, const auto& c) { b.next_shading.background = c; }},
    {"clcbpatraw", [](RtfBlocks& b, auto, const auto& c) { b.next_shading.background = c; }},
    {"clcfpat", [](RtfBlocks& b, auto, const auto& c) { b.next_shading.pattern = c; }},
    {"clcfpatraw", [](RtfBlocks& b, auto, const auto& c) { b.next_shading.pattern = c; }},
    {"clshdng", [](RtfBlocks& b, auto n, const auto&) { b.next_shading.shade = n.value_or(0); }},
    {"clshdngraw", [](RtfBlocks& b, auto n, const auto&) { b.next_shading.shade = n.value_or(0); }},
    {"trhdr", [](RtfBlocks& b, auto, const auto&) { b.header_row = true; }},
};

}  // namespace

bool read_rtf_row_definition(RtfBlocks& blocks, std::string_view word, std::optional<std::int32_t> number,
                             const std::optional<ImportColour>& colour) {
    const auto* found = std::find_if(std::begin(kRowWords), std::end(kRowWords),
                                     [&](const auto& entry) { return entry.first == word; });
    if (found == std::end(kRowWords)) return false;
    // A nested table's row keeps its cells as they come, without a definition.
    if (blocks.props.nesting <= 1) found->second(blocks, number, colour);
    return true;
}

void add_rtf_picture_data(RtfBlocks& blocks, std::string_view hex_text) {
    blocks.picture_bytes += hex_text.size() / 2;
    if (blocks.picture_bytes > kPictureLimit) {
        blocks.failed = true;
        return;
    }
    for (const char c : hex_text) {
        const int value = hex_value(c);
        if (value < 0) continue;
        if (blocks.half_byte) {
            blocks.picture.push_back(static_cast<std::uint8_t>(*blocks.half_byte << 4 | value));
            blocks.half_byte.reset();
        } else {
            blocks.half_byte = static_cast<std::uint8_t>(value);
        }
    }
}

void add_rtf_picture_bytes(RtfBlocks& blocks, std::string_view bytes) {
    blocks.picture_bytes += bytes.size();
    if (blocks.picture_bytes > kPictureLimit) {
        blocks.failed = true;
        return;
    }
    blocks.picture.insert(blocks.picture.end(), bytes.begin(), bytes.end());
}

void finish_rtf_picture(RtfBlocks& blocks) {
    std::vector<std::uint8_t> bytes = std::move(blocks.picture);
    blocks.picture.clear();
    if (blocks.picture_format == RtfPictureFormat::None) return;
    if (!blocks.account.add_block()) {
        blocks.failed = true;
        return;
    }
    ImportBlock::Picture picture;
    picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    picture.has_size = blocks.goal_width > 0 && blocks.goal_height > 0;
    picture.width = blocks.goal_width * blocks.scale_x;
    picture.height = blocks.goal_height * blocks.scale_y;
    const bool in_table = blocks.props.in_table;
    end_rtf_paragraph(blocks, in_table);
    if (in_table) {
        open_cell_blocks(blocks).push_back(ImportBlock{std::move(picture)});
    } else {
        place_pending_table(blocks);
        blocks.blocks.push_back(ImportBlock{std::move(picture)});
    }
}

namespace {

bool has_alphanumeric(std::string_view text) {
    for (const char32_t cp : base::utf8::CodePoints(text)) {
        if (u_isalnum(static_cast<UChar32>(cp))) return true;
    }
    return false;
}

void store_style(RtfBlocks& blocks) {
    std::string_view name = blocks.style_name;
    while (name.ends_with(';')) name.remove_suffix(1);
    blocks.style_names[blocks.current_style] = std::string(trim_white_space(name));
    blocks.style_name.clear();
}

}  // namespace

void fix_rtf_list_text(RtfBlocks& blocks) {
    std::string trimmed(trim_white_space(blocks.list_text));
    blocks.list_text = has_alphanumeric(trimmed) ? std::move(trimmed) : std::string("\u2022");
}

void add_rtf_style_text(RtfBlocks& blocks, std::string_view text) {
    blocks.style_name += text;
    if (blocks.style_name.find(';') != std::string::npos) store_style(blocks);
}

void store_rtf_style_name(RtfBlocks& blocks) {
    if (!blocks.style_name.empty()) store_style(blocks);
}

void finish_rtf_blocks(RtfBlocks& blocks) {
    while (!blocks.held.empty()) close_rtf_text_box(blocks);
    if (!blocks.paragraph.runs.empty()) end_rtf_paragraph(blocks, false);
    place_pending_table(blocks);
    for (ImportBlock& block : std::exchange(blocks.box_blocks, {})) blocks.blocks.push_back(std::move(block));
}

}  // namespace docimport
