#include "quirel_app/document/import_nodes.hpp"

#include <memory>
#include <string>
#include <type_traits>

namespace quirel_app::document {

namespace {

namespace model = layout::model;

model::ImportStyle paragraph_style(docimport::ImportStyle style) {
    switch (style) {
        case docimport::ImportStyle::Body:
            return model::ImportStyle::Body;
        case docimport::ImportStyle::Heading:
            return model::ImportStyle::Heading;
        case docimport::ImportStyle::CodeBlock:
            return model::ImportStyle::CodeBlock;
        case docimport::ImportStyle::PlainText:
            return model::ImportStyle::PlainText;
        case docimport::ImportStyle::PlainCode:
            return model::ImportStyle::PlainCode;
    }
    return model::ImportStyle::Body;
}

model::ImportAlign paragraph_align(docimport::ImportAlign align) {
    switch (align) {
        case docimport::ImportAlign::Start:
            return model::ImportAlign::NotGiven;
        case docimport::ImportAlign::Center:
            return model::ImportAlign::Center;
        case docimport::ImportAlign::Right:
            return model::ImportAlign::Right;
        case docimport::ImportAlign::Justify:
            return model::ImportAlign::Justify;
    }
    return model::ImportAlign::NotGiven;
}

model::Position run_position(docimport::ImportPosition position) {
    switch (position) {
        case docimport::ImportPosition::Superscript:
            return model::Position::Superscript;
        case docimport::ImportPosition::Subscript:
            return model::Position::Subscript;
        case docimport::ImportPosition::Normal:
            break;
    }
    return model::Position::Normal;
}

model::Caps run_caps(docimport::ImportCaps caps) {
    switch (caps) {
        case docimport::ImportCaps::AllCaps:
            return model::Caps::AllCaps;
        case docimport::ImportCaps::SmallCaps:
            return model::Caps::SmallCaps;
        case docimport::ImportCaps::Normal:
            break;
    }
    return model::Caps::Normal;
}

std::optional<model::Rgb> model_colour(const std::optional<docimport::ImportColour>& colour) {
    if (!colour) return std::nullopt;
    return model::Rgb{colour->r / 255.0f, colour->g / 255.0f, colour->b / 255.0f};
}

// The importers break lines with a line feed; the model's runs with U+2028.
std::string model_run_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n')
            out += "\u2028";
        else
            out += c;
    }
    return out;
}

model::ImportParagraph paragraph_node(const docimport::ImportParagraph& paragraph) {
    model::ImportParagraph out;
    out.runs.reserve(paragraph.runs.size());
    for (const docimport::ImportRun& run : paragraph.runs)
        out.runs.push_back(model::ImportRun{
            .text = model_run_text(run.text),
            .link = run.link,
            .bold = run.flags.bold,
            .italic = run.flags.italic,
            .underline = run.flags.underline,
            .strikethrough = run.flags.strike,
            .code = run.flags.code,
            .position = run_position(run.flags.position),
            .caps = run_caps(run.flags.caps),
            .footnote = run.footnote,
            .color = model_colour(run.flags.colour),
        });
    out.marker = paragraph.marker;
    out.list_level = paragraph.list_level;
    out.style = paragraph_style(paragraph.style);
    out.heading_level = paragraph.heading_level;
    out.align = paragraph_align(paragraph.align);
    out.indent_level = paragraph.indent;
    return out;
}

model::ImportTable table_node(const docimport::ImportTable& table) {
    model::ImportTable out;
    out.widths = table.column_widths;
    out.rows.reserve(table.rows.size());
    for (const docimport::ImportRow& row : table.rows) {
        model::ImportRow& copy = out.rows.emplace_back();
        copy.header = row.header;
        copy.cells.reserve(row.cells.size());
        for (const docimport::ImportCell& cell : row.cells)
            copy.cells.push_back(model::ImportCell{import_nodes(cell.blocks), cell.colspan, cell.row_span,
                                                   model_colour(cell.shading)});
    }
    return out;
}

model::ImportNodeKind node_kind(const docimport::ImportBlock& block) {
    return std::visit(
        [](const auto& value) -> model::ImportNodeKind {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, docimport::ImportBlock::Paragraph>) {
                return paragraph_node(value);
            } else if constexpr (std::is_same_v<T, docimport::ImportBlock::Table>) {
                return table_node(value);
            } else if constexpr (std::is_same_v<T, docimport::ImportBlock::Picture>) {
                auto bytes = value.bytes ? value.bytes : std::make_shared<const std::vector<std::uint8_t>>();
                return model::ImportPicture{std::move(bytes)};
            } else if constexpr (std::is_same_v<T, docimport::ImportBlock::PageBreak>) {
                return model::ImportPageBreak{};
            } else {
                return model::ImportRule{};
            }
        },
        block.value);
}

}  // namespace

std::vector<model::ImportNode> import_nodes(const std::vector<docimport::ImportBlock>& blocks) {
    std::vector<model::ImportNode> out;
    out.reserve(blocks.size());
    for (const docimport::ImportBlock& block : blocks) out.push_back(model::ImportNode{node_kind(block)});
    return out;
}

}  // namespace quirel_app::document
