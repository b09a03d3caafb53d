#include "quirel_app/editor/sheets/table_options.hpp"

#include <algorithm>

#include <fmt/format.h>
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "texts/areas/undo.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor::extras {
namespace {

namespace model = layout::model;

model::Paint swatch_paint(const std::optional<std::uint64_t>& swatch) {
    if (!swatch) return model::NoPaint{};
    return model::Solid{model::SwatchRef{*swatch}, 1.0f};
}

std::optional<std::uint32_t> run_paint(const std::optional<std::uint64_t>& swatch) {
    if (!swatch) return std::nullopt;
    return static_cast<std::uint32_t>(*swatch + 1);
}

// The first free "table-n", counting from one past the number of styles.
std::string new_style_id(const model::StyleList<model::TableStyle>& styles) {
    std::size_t n = styles.size() + 1;
    auto taken = [&](const std::string& id) {
        return std::any_of(styles.begin(), styles.end(),
                           [&](const model::TableStyle& s) { return s.id == id; });
    };
    while (taken(fmt::format("table-{}", n))) ++n;
    return fmt::format("table-{}", n);
}

void set_look(model::TableStyle& style, const TableOptionsRequest& request) {
    const std::string name = sheets::first_chars(ui::trim_unicode_space(request.style_name), 100);
    if (!name.empty()) style.name = name;
    style.header.fill = swatch_paint(request.heading_fill);
    style.alternate = swatch_paint(request.alternate_fill);
    style.body.stroke = swatch_paint(request.line_colour);
    style.body.inset = std::clamp(request.inset, 0.0, 72.0);
    style.body.stroke_width = std::clamp(request.line_width, 0.0, 12.0);
    style.border = std::clamp(request.border, 0.0, 12.0);
}

void set_cell_text(model::Table& table, const TableOptionsRequest& request) {
    const std::uint64_t rows = table.rows.size();
    for (model::Cell& cell : table.cells) {
        const bool heading = cell.row < table.header_rows || cell.row + table.footer_rows >= rows;
        for (model::Para& para : cell.paragraphs) {
            if (para.runs.empty()) para.runs.emplace_back();
            for (model::Run& run : para.runs) {
                if (request.text_size) run.props->size = std::clamp(*request.text_size, 4.0f, 200.0f);
                if (!request.text_colour && !request.heading_text_colour) continue;
                const auto& colour = heading && request.heading_text_colour
                                         ? *request.heading_text_colour
                                         : request.text_colour.value_or(std::nullopt);
                run.props->paint = run_paint(colour);
            }
        }
    }
}

}  // namespace

bool apply_table_options_to(model::Document& document, const TableOptionsRequest& request) {
    auto& styles = document.styles.tables;
    std::string target = request.style;
    if (request.new_style) {
        if (styles.empty()) return false;
        auto chosen = std::find_if(styles.begin(), styles.end(),
                                   [&](const model::TableStyle& s) { return s.id == request.style; });
        model::TableStyle copy = chosen == styles.end() ? *styles.begin() : *chosen;
        copy.id = new_style_id(styles);
        target = copy.id;
        styles.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].id != target) continue;
        set_look(styles.make_mut(i), request);
        break;
    }
    const model::Story* story = model::find_story(document, request.story);
    if (!story || request.block >= story->blocks.size() ||
        !std::holds_alternative<model::Table>(story->blocks[request.block]))
        return true;
    model::Table& table = std::get<model::Table>(
        model::find_story_mut(document, request.story)->blocks.make_mut(request.block));
    const std::uint64_t rows = table.rows.size();
    table.header_rows = std::min(request.heading_rows, rows);
    table.footer_rows = std::min(request.closing_rows, rows - table.header_rows);
    if (request.column < table.columns.size())
        table.columns[request.column] = std::clamp(request.column_width, 6.0, 2000.0);
    if (request.row < rows) table.rows[request.row] = std::clamp(request.row_height, 0.0, 2000.0);
    table.style = target;
    set_cell_text(table, request);
    return true;
}

void apply_table_options(Editor& editor, const TableOptionsRequest& request, gui::Window& window,
                         EditorContext& cx) {
    object_edit(editor, window, cx, &texts::UndoTexts::undo_table, [&](doc_format::DocumentState& state) {
        // A refused request still commits the unchanged copy, which adds no step.
        apply_table_options_to(state.layout, request);
        return EditResult{};
    });
}

}  // namespace quirel_app::editor::extras
