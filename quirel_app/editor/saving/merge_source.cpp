#include "quirel_app/editor/saving/merge_source.hpp"

#include <memory>

#include "docimport/csv.hpp"
#include "docimport/text_decoding.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/extras/merge_sheet.hpp"
#include "quirel_app/editor/file_bytes.hpp"
#include "texts/areas/document.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

void refuse(std::string message, gui::App& app) {
    ui::show_toast({std::move(message), std::nullopt, true}, app);
}

const texts::DocumentTexts& catalogue() {
    return texts::current_texts<texts::DocumentTexts>();
}

void paragraph_field_names(const layout::model::Para& para, std::vector<std::string>& names) {
    layout::compose::merge_field_names(layout::model::paragraph_text(para), names);
}

}  // namespace

std::vector<std::string> page_merge_field_names(const doc_format::DocumentState& state, std::size_t page) {
    std::vector<std::string> names;
    const layout::model::Document& document = state.layout;
    if (page >= document.pages.size()) return names;
    std::vector<layout::model::Id> ids;
    for (const layout::model::Item& item : *document.pages[page].items) ids.push_back(item.id);
    for (layout::model::Id story_id : layout::model::story_ids_of_items(document, ids)) {
        const layout::model::Story* story = layout::model::find_story(document, story_id);
        if (!story) continue;
        for (const layout::model::Block& block : story->blocks) {
            if (const auto* para = std::get_if<layout::model::Para>(&block)) {
                paragraph_field_names(*para, names);
            } else if (const auto* table = std::get_if<layout::model::Table>(&block)) {
                for (const layout::model::Cell& cell : table->cells)
                    for (const layout::model::Para& p : cell.paragraphs) paragraph_field_names(p, names);
            }
        }
    }
    return names;
}

void open_merge_source(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                       EditorContext& cx) {
    auto bytes = read_file_or_reason<char>(path, merge_source_limit);
    if (!bytes) return refuse(std::move(bytes.error()), cx.app());

    auto rows =
        docimport::parse_csv(docimport::decode_text_bytes(std::string_view(bytes->data(), bytes->size())));
    if (!rows || rows->size() < 2) return refuse(std::string(catalogue().merge_source_no_rows), cx.app());

    extras::MergeSheet sheet;
    sheet.file_name = path.filename().string();
    if (const DocumentTab* tab = editor.current())
        sheet.placeholders = page_merge_field_names(tab->history().current_state(), tab->current_page);
    sheet.editor = cx.weak_entity();
    sheet.editor_window = window.id();
    sheet.table = std::make_shared<const docimport::CsvRows>(std::move(*rows));
    if (editor.services && editor.services->open_merge_sheet)
        editor.services->open_merge_sheet(editor, std::move(sheet), window, cx);
}

}  // namespace quirel_app::editor
