#include "layout/model/import_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/utf8.hpp"
#include "layout/model/import_markers.hpp"
#include "layout/model/import_swatches.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

constexpr double kImportRowHeight = 14.0;
constexpr double kListIndent = 14.0;  // as the lists of markers indent each level
constexpr float kIndentStep = 18.0f;
constexpr std::uint8_t kMaxIndentSteps = 20;
constexpr std::string_view kCodeFamily = "Courier New";
constexpr std::string_view kImportTableStyle = "basic-table";
constexpr double kImportTableSpace = 4.0;

std::string style_for(const ImportParagraph& p) {
    switch (p.style) {
        case ImportStyle::Body:
            return "body";
        case ImportStyle::CodeBlock:
        case ImportStyle::PlainText:
        case ImportStyle::PlainCode:
            return "basic";
        case ImportStyle::Heading:
        default:
            return p.heading_level == 1 ? "h1" : "h2";
    }
}

Para empty_paragraph() {
    return Para{};
}

Para marked_paragraph(const Document& document, const ImportParagraph& source, ImportMarkers& markers,
                      std::vector<Swatch>& swatches);

// A run's paint names swatch n as n + 1.
std::optional<std::uint32_t> text_paint(const Document& document, std::vector<Swatch>& swatches,
                                        const std::optional<Rgb>& color) {
    if (!color || *color == Rgb{0.0f, 0.0f, 0.0f}) return std::nullopt;
    const auto id = import_swatch(document.swatches, swatches, Process{*color});
    if (!id || *id >= UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(*id + 1);
}

std::optional<Paint> cell_fill(const Document& document, std::vector<Swatch>& swatches,
                               const std::optional<Rgb>& color) {
    if (!color || *color == Rgb{1.0f, 1.0f, 1.0f}) return std::nullopt;
    const auto id = import_swatch(document.swatches, swatches, Process{*color});
    if (!id) return std::nullopt;
    return Paint{Solid{SwatchRef{*id}, 1.0f}};
}

void place_leaf(const Document& document, const ImportNode& node, ParaStart& pending, ImportResult& out,
                ImportMarkers& markers) {
    if (const auto* paragraph = std::get_if<ImportParagraph>(&node.kind)) {
        Para para = marked_paragraph(document, *paragraph, markers, out.swatches);
        para.start = pending;
        pending = ParaStart::Anywhere;
        out.blocks.emplace_back(std::move(para));
    } else if (const auto* picture = std::get_if<ImportPicture>(&node.kind)) {
        if (picture->bytes) out.pictures.push_back(picture->bytes);
    } else if (std::holds_alternative<ImportPageBreak>(node.kind)) {
        pending = ParaStart::NextPage;
    }
}

// A table inside a table cell arrives as its cells' content in reading order. The walk keeps its own stack,
// so that deeply nested tables cannot exhaust the call stack.
void flatten_table(const Document& document, const ImportTable& table, ParaStart& pending, ImportResult& out,
                   ImportMarkers& markers) {
    struct Frame {
        const ImportTable* table = nullptr;
        std::size_t row = 0;
        std::size_t cell = 0;
        const std::vector<ImportNode>* nodes = nullptr;
        std::size_t index = 0;
    };
    std::vector<Frame> stack{Frame{&table}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.table != nullptr) {
            if (frame.row >= frame.table->rows.size()) {
                stack.pop_back();
            } else if (frame.cell >= frame.table->rows[frame.row].cells.size()) {
                ++frame.row;
                frame.cell = 0;
            } else {
                const std::vector<ImportNode>* nodes =
                    &frame.table->rows[frame.row].cells[frame.cell++].nodes;
                stack.push_back(Frame{nullptr, 0, 0, nodes, 0});
            }
            continue;
        }
        if (frame.index >= frame.nodes->size()) {
            stack.pop_back();
            continue;
        }
        const ImportNode& node = (*frame.nodes)[frame.index++];
        if (const auto* inner = std::get_if<ImportTable>(&node.kind)) {
            stack.push_back(Frame{inner});
        } else {
            place_leaf(document, node, pending, out, markers);
        }
    }
}

std::vector<double> column_widths(const std::vector<float>& widths, std::size_t n, double width) {
    const bool usable = widths.size() == n && std::all_of(widths.begin(), widths.end(), [](float w) {
                            return std::isfinite(w) && w > 0.0f;
                        });
    float sum = 0.0f;
    if (usable) {
        for (float w : widths) sum += w;
    }
    std::vector<double> out(n, width / static_cast<double>(n));
    if (usable && std::isfinite(sum)) {
        for (std::size_t i = 0; i < n; ++i) out[i] = width * static_cast<double>(widths[i] / sum);
    }
    return out;
}

// A cell with no text: what stands where a cell of a row above spans down.
bool holds_nothing(const ImportCell& cell) {
    return std::all_of(cell.nodes.begin(), cell.nodes.end(), [](const ImportNode& node) {
        const auto* paragraph = std::get_if<ImportParagraph>(&node.kind);
        return paragraph != nullptr && !paragraph->marker &&
               std::all_of(paragraph->runs.begin(), paragraph->runs.end(),
                           [](const ImportRun& run) { return run.text.empty(); });
    });
}

Cell empty_cell(std::uint64_t row, std::uint64_t column) {
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.paragraphs.push_back(empty_paragraph());
    return cell;
}

void place_table(const Document& document, const ImportTable& source, double width, ImportResult& out) {
    std::size_t grid = 0;
    for (const ImportRow& row : source.rows) {
        std::size_t sum = 0;
        for (const ImportCell& cell : row.cells) sum += std::max<std::size_t>(cell.span, 1);
        grid = std::max(grid, sum);
    }
    if (grid == 0) return;
    const std::size_t n = std::min(grid, kMaxImportColumns);

    Table table;
    table.columns = column_widths(source.widths, n, width);
    const std::size_t rows = source.rows.size();
    // Per column, the cell that spans down over it and the row below its last.
    std::vector<std::size_t> coverer(n, 0);
    std::vector<std::size_t> covered_until(n, 0);
    const auto covered = [&](std::size_t r, std::size_t o) { return covered_until[o] > r; };
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t o = 0;
        for (const ImportCell& cell : source.rows[r].cells) {
            if (o >= n) break;
            if (covered(r, o)) {
                Cell& above = table.cells[coverer[o]];
                if (holds_nothing(cell)) {
                    o = above.column + above.column_span;
                    continue;
                }
                // Text where a span says there is none: the span ends above it, so nothing is lost.
                above.row_span = r - above.row;
                for (std::size_t c = above.column; c < above.column + above.column_span; ++c)
                    covered_until[c] = r;
            }
            std::size_t span = std::min<std::size_t>(std::max<std::size_t>(cell.span, 1), n - o);
            for (std::size_t c = o + 1; c < o + span; ++c) {
                if (covered(r, c)) span = c - o;
            }
            const std::size_t row_span =
                std::min<std::size_t>(std::max<std::uint32_t>(cell.row_span, 1), rows - r);
            ImportResult content;
            content.swatches = std::move(out.swatches);
            ParaStart pending = ParaStart::Anywhere;
            import_blocks(document, cell.nodes, pending, content, 1, table.columns[o]);
            out.pictures.insert(out.pictures.end(), content.pictures.begin(), content.pictures.end());
            out.swatches = std::move(content.swatches);

            Cell placed;
            placed.row = r;
            placed.column = o;
            placed.column_span = span;
            placed.row_span = row_span;
            placed.props.fill = cell_fill(document, out.swatches, cell.fill);
            for (Block& block : content.blocks.make_mut_all())
                placed.paragraphs.push_back(std::move(std::get<Para>(block)));
            if (placed.paragraphs.empty()) placed.paragraphs.push_back(empty_paragraph());
            for (std::size_t c = o; c < o + span; ++c) {
                coverer[c] = table.cells.size();
                covered_until[c] = r + row_span;
            }
            table.cells.push_back(std::move(placed));
            o += span;
        }
        for (; o < n; ++o) {
            if (!covered(r, o)) table.cells.push_back(empty_cell(r, o));
        }
    }
    table.rows.assign(rows, kImportRowHeight);
    while (table.header_rows < source.rows.size() && source.rows[table.header_rows].header)
        ++table.header_rows;
    table.footer_rows = 0;
    table.style = std::string(kImportTableStyle);
    table.space = kImportTableSpace;
    out.blocks.emplace_back(std::move(table));
}

}  // namespace

void import_blocks(const Document& document, const std::vector<ImportNode>& nodes, ParaStart& pending,
                   ImportResult& out, std::uint64_t depth, double width) {
    // The markers count through the story, or through one cell, as composition numbers them.
    ImportMarkers markers;
    for (const ImportNode& node : nodes) {
        const auto* table = std::get_if<ImportTable>(&node.kind);
        if (table == nullptr) {
            place_leaf(document, node, pending, out, markers);
        } else if (depth >= 1) {
            flatten_table(document, *table, pending, out, markers);
        } else {
            place_table(document, *table, width, out);
        }
    }
}

namespace {

Para marked_paragraph(const Document& document, const ImportParagraph& source, ImportMarkers& markers,
                      std::vector<Swatch>& swatches) {
    const bool mono_paragraph =
        source.style == ImportStyle::CodeBlock || source.style == ImportStyle::PlainCode;
    Para para = new_paragraph(style_for(source), "");
    switch (source.align) {
        case ImportAlign::Center:
            para.props->align = Align::center();
            break;
        case ImportAlign::Right:
            para.props->align = Align::right();
            break;
        case ImportAlign::Justify:
            para.props->align = Align::justify(AlignKind::Left);
            break;
        case ImportAlign::NotGiven:
        default:
            break;
    }
    if (!source.marker && source.indent_level > 0) {
        para.props->indent_left =
            static_cast<float>(std::min(source.indent_level, kMaxIndentSteps)) * kIndentStep;
    }

    const FontRequest base = resolve_style(document.styles, para).format.character.font;
    for (const ImportRun& imported : source.runs) {
        Run run;
        if (imported.footnote) {
            run.special = Footnote{*imported.footnote};
            para.runs.push_back(std::move(run));
            continue;
        }
        // A forced line break stays U+2028 inside the run; a line feed would read as a new paragraph.
        run.text = imported.text;
        auto font_with = [&](std::string family) {
            return FontRequest{std::move(family), imported.bold ? std::uint16_t{700} : base.weight,
                               imported.italic || base.italic, base.width};
        };
        if (mono_paragraph || imported.code) {
            run.props->font = font_with(std::string(kCodeFamily));
        } else if (imported.bold || imported.italic) {
            run.props->font = font_with(base.family);
        }
        if (imported.underline) run.props->underline = true;
        if (imported.strikethrough) run.props->strikethrough = true;
        if (imported.position != Position::Normal) run.props->position = imported.position;
        if (imported.caps != Caps::Normal) run.props->caps = imported.caps;
        if (const auto paint = text_paint(document, swatches, imported.color)) run.props->paint = paint;
        if (imported.link) run.link = UrlLink{*imported.link};
        para.runs.push_back(std::move(run));
    }
    if (source.marker) {
        if (auto list = markers.list_for(*source.marker, source.list_level)) {
            para.list = std::move(*list);
        } else {
            // A list item marked with nothing keeps the place of its level's text.
            const std::uint8_t level = std::min<std::uint8_t>(source.list_level, 8);
            para.props->indent_left = static_cast<float>((level + 1) * kListIndent);
        }
    }
    return para;
}

}  // namespace

}  // namespace layout::model
