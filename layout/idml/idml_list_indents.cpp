#include "layout/idml/idml_list_indents.hpp"

#include <algorithm>
#include <cmath>

#include "layout/model/style_resolve.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr double kMostIndent = 10'000.0;

// As composition reads a list's level and step.
double level_steps(const List& list) {
    const double step = std::isfinite(list.indent) ? std::clamp(list.indent, 0.0, kMostIndent) : 0.0;
    return static_cast<double>(std::min<std::uint8_t>(list.level, 8) + 1) * step;
}

void fit_paragraph(const Document& document, Para& para) {
    const ResolvedParagraph resolved = resolve_style(document.styles, para);
    if (!resolved.list) return;
    const ParaStyle& format = resolved.format.paragraph;
    List list = *resolved.list;
    list.indent =
        format.indent_first < 0.0f ? std::min(-static_cast<double>(format.indent_first), kMostIndent) : 0.0;
    const double left = static_cast<double>(format.indent_left) - level_steps(list);
    const double first = static_cast<double>(format.indent_first) + list.indent;
    para.props->indent_left = static_cast<float>(left);
    para.props->indent_first = static_cast<float>(first);
    para.list = std::optional<List>(std::move(list));
}

}  // namespace

ShownIndents shown_list_indents(const ParaStyle& format, const List& list) {
    const double hanging = std::isfinite(list.indent) ? std::clamp(list.indent, 0.0, kMostIndent) : 0.0;
    return {static_cast<float>(static_cast<double>(format.indent_left) + level_steps(list)),
            static_cast<float>(static_cast<double>(format.indent_first) - hanging)};
}

void fit_read_list_indents(const Document& document, BlockList& blocks) {
    for (Block& block : blocks.make_mut_all()) {
        if (auto* para = std::get_if<Para>(&block)) {
            fit_paragraph(document, *para);
            continue;
        }
        for (Cell& cell : std::get<Table>(block).cells) {
            for (Para& para : cell.paragraphs) fit_paragraph(document, para);
        }
    }
}

}  // namespace layout::idml
