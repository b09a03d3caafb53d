#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/extras/collections.hpp"

namespace quirel_app::editor::extras {

// A table of text cells read from the merge file; row 0 names the fields.
using MergeTable = std::vector<std::vector<std::string>>;

using MergeField = MergePair;

// The rows after the first with a cell that is not blank, in file order.
std::vector<std::size_t> merge_records(const MergeTable& table);
// The named columns of row 0 with the record's cells; a short record gives empty values.
std::vector<MergeField> merge_fields(const MergeTable& table, std::size_t record);

// Replaces the placeholders «Name» and <<Name>> that name a field; the value goes into the run where the
// opening marker stands. False when nothing was replaced.
bool fill_merge_paragraph(layout::model::Para& para, std::span<const MergeField> fields);

enum class MergeOutcome : std::uint8_t { Made, NoRows, TooMany };
struct MergeResult {
    MergeOutcome outcome = MergeOutcome::NoRows;
    std::size_t records = 0;
};

// A filled copy of page `page` per record, in record order after it; the page itself goes unless kept.
// Copies made before a failing one stay, with the page.
MergeResult merge_pages(layout::model::Document& document, std::size_t page, const MergeTable& table,
                        bool keep);

// The sheet's button: merges into the current page as one step and says how it went.
void run_data_merge(Editor& editor, std::shared_ptr<const MergeTable> table, bool keep, gui::Window& window,
                    EditorContext& cx);

}  // namespace quirel_app::editor::extras
