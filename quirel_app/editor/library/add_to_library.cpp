#include "quirel_app/editor/library/add_to_library.hpp"

#include <system_error>

#include "doc_format/library_item.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item_copy.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/library/library_files.hpp"
#include "texts/areas/pages.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::library {
namespace {

const texts::PagesTexts& catalogue() {
    return texts::current_texts<texts::PagesTexts>();
}

// Where the bytes went, or none.
std::optional<std::filesystem::path> save_item(const std::string& name, const layout::model::Document& item) {
    const std::optional<std::filesystem::path> folder = library_folder();
    if (!folder) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) return std::nullopt;
    const std::expected<std::string, doc_format::LibraryItemError> bytes =
        doc_format::write_library_item(name, item);
    if (!bytes) return std::nullopt;
    return write_new_library_file(*folder, name, *bytes);
}

}  // namespace

layout::model::Document library_item_document(const layout::model::Document& source,
                                              std::span<const layout::model::Id> ids) {
    const layout::model::CopiedItems copied = layout::model::copy_items(source, ids, std::nullopt);
    layout::model::Document item = layout::model::default_styles(layout::model::Setup{});
    if (item.pages.empty()) item.pages.resize(1);
    const layout::model::Id layer = item.layers.empty() ? 0 : item.layers.front().id;
    layout::model::import_item_resources(item, layout::model::PageTarget{0}, copied, layer, 0, 0);
    return item;
}

void add_selection_to_library(Editor& editor, const std::string& name, gui::Window&, EditorContext& cx) {
    const doc_format::DocumentState* view = view_document(editor);
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    if (!editor.current() || !view || ids.empty()) return;
    const std::string item_name = name.empty() ? std::string(catalogue().pages_library_default_name) : name;
    if (save_item(item_name, library_item_document(view->layout, ids))) {
        ui::show_toast({texts::fill_placeholders(catalogue().pages_library_added, {{"name", item_name}})},
                       cx.app());
    } else {
        ui::show_toast({.message = std::string(catalogue().pages_library_not_saved), .sticky = true},
                       cx.app());
    }
}

}  // namespace quirel_app::editor::library
