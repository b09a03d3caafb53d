#include "quirel_app/editor/commands/placing.hpp"

#include <algorithm>
#include <string>

#include "base/regular_file.hpp"
#include "doc_format/library_item.hpp"
#include "docimport/csv.hpp"
#include "docimport/text_decoding.hpp"
#include "layout/model/import_swatches.hpp"
#include "layout/model/item_copy.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/tables.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/document/text_import.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/file_bytes.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Id;
using layout::model::Item;
using layout::model::Rect;

const texts::Catalogue& catalogue() {
    return texts::current_texts<texts::Catalogue>();
}

void sticky_toast(std::string message, gui::App& app) {
    ui::show_toast({std::move(message), std::nullopt, true}, app);
}

// The margin box of the current page of the document in view.
Rect margin_box(const Editor& editor, const layout::model::Document& document) {
    const std::size_t pages = document.pages.size();
    const std::size_t index = pages == 0 ? 0 : std::min(editor.current()->current_page, pages - 1);
    return layout::model::content_box(document, index);
}

const Item* first_selected(std::span<const Item> selected, std::size_t kind) {
    const auto it =
        std::find_if(selected.begin(), selected.end(), [&](const Item& i) { return i.kind.index() == kind; });
    return it == selected.end() ? nullptr : &*it;
}

// A blank line that sets nothing of its own, as a new frame's; one that starts a page or a column, has a
// list, a style or a look of its own keeps them by staying.
bool is_plain_blank_line(const layout::model::Block& block) {
    const auto* para = std::get_if<layout::model::Para>(&block);
    if (!para || layout::model::paragraph_text_length(*para) != 0) return false;
    layout::model::Para plain = layout::model::new_paragraph(std::string("body"), "");
    if (!para->style) plain.style.reset();
    plain.runs = para->runs;
    return *para == plain;
}

constexpr std::size_t text_kind = 0;
constexpr std::size_t image_kind = 1;

void place_picture(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                   EditorContext& cx) {
    auto picture = load_picture_file(path);
    if (!picture) return sticky_toast(std::move(picture.error()), cx.app());
    const doc_format::DocumentState* view = view_document(editor);
    if (!view) return;
    const std::vector<Item> selected = selected_objects(editor);
    const auto target = placement_target(*editor.current(), view->layout);
    const Id layer = canvas_edit::new_item_layer(editor, view->layout);
    const geometry::Point centre = view_center_on_page(editor, cx.app());
    const Rect box = margin_box(editor, view->layout);
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_place,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            if (auto id =
                    place_picture_into(state.layout, *picture, path, selected, target, layer, box, centre))
                selection = std::vector{*id};
            return {};
        },
        learn_picture);
}

void place_text_document(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                         EditorContext& cx) {
    const doc_format::DocumentState* view = view_document(editor);
    if (!view) return;
    const std::vector<Item> selected = selected_objects(editor);
    const Item* frame = first_selected(selected, text_kind);
    const Rect box = margin_box(editor, view->layout);
    auto imported =
        document::import_text_document(view->layout, path, frame ? frame->bounds.width() : box.width());
    if (!imported) {
        const auto& services = editor.services;
        return sticky_toast(services && services->open_error_text
                                ? services->open_error_text(imported.error())
                                : imported.error().message(),
                            cx.app());
    }
    const auto target = placement_target(*editor.current(), view->layout);
    const Id layer = canvas_edit::new_item_layer(editor, view->layout);
    const std::optional<TextCaret> caret = editor.current()->caret;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_place,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            auto& blocks = imported->blocks;
            layout::model::add_import_swatches(state.layout.swatches, imported->swatches);
            if (caret) {
                layout::model::Story* story = layout::model::find_story_mut(state.layout, caret->story);
                if (!story) return {};
                const std::size_t at = caret->head.paragraph;
                // The plain blank line the caret stands on, such as a new frame's, gives its place to the
                // text; a first table leaves it, so the caret keeps a paragraph.
                const bool blank = at < story->blocks.size() && !blocks.empty() &&
                                   std::holds_alternative<layout::model::Para>(blocks.front()) &&
                                   is_plain_blank_line(story->blocks[at]);
                if (blank) story->blocks.erase(story->blocks.begin() + static_cast<std::ptrdiff_t>(at));
                const std::size_t after = std::min(blank ? at : at + 1, story->blocks.size());
                story->blocks.insert(story->blocks.begin() + static_cast<std::ptrdiff_t>(after),
                                     blocks.begin(), blocks.end());
            } else if (frame) {
                const auto* text = layout::model::as_text_frame(*frame);
                if (layout::model::Story* story = layout::model::find_story_mut(state.layout, text->story))
                    story->blocks = std::move(blocks);
            } else if (auto id = layout::model::new_story_frame(state.layout, target, box, std::move(blocks),
                                                                layer)) {
                selection = std::vector{*id};
            }
            return {};
        });
}

void place_table(Editor& editor, const std::filesystem::path& path, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* view = view_document(editor);
    if (!view) return;
    auto bytes = read_file_or_reason<char>(path, kMostCsvBytes);
    if (!bytes) return sticky_toast(std::move(bytes.error()), cx.app());
    const std::string text = docimport::decode_text_bytes(std::string_view(bytes->data(), bytes->size()));
    const docimport::CsvRows rows = docimport::parse_csv(text).value_or(docimport::CsvRows{});

    const std::optional<TextCaret> caret = editor.current()->caret;
    const Rect box = margin_box(editor, view->layout);
    double width = box.width() - 2;
    if (caret) {
        width = 298;
        if (const auto* story = layout::model::find_story(view->layout, caret->story);
            story && !story->frames.empty())
            if (const Item* frame = find_document_item(view->layout, story->frames.front()))
                width = frame->bounds.width() - 2;
    }
    std::optional<layout::model::Table> table = layout::model::text_to_table(rows, std::max(width, 40.0));
    if (!table) return sticky_toast(std::string(catalogue().csv_refused), cx.app());

    const auto target = placement_target(*editor.current(), view->layout);
    const Id layer = canvas_edit::new_item_layer(editor, view->layout);
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_table,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            if (caret) {
                layout::model::insert_table_block(state.layout, caret->story, caret->head.paragraph,
                                                  caret->head.offset, std::move(*table));
                return {};
            }
            const double height = std::min(
                box.height(), 20.0 * static_cast<double>(std::min<std::size_t>(rows.size(), 40)) + 20.0);
            layout::model::BlockList blocks;
            blocks.emplace_back(std::move(*table));
            blocks.emplace_back(layout::model::new_paragraph(std::string("body"), ""));
            if (auto id = layout::model::new_story_frame(state.layout, target,
                                                         {box.x0, box.y0, box.x1, box.y0 + height},
                                                         std::move(blocks), layer))
                selection = std::vector{*id};
            return {};
        });
}

}  // namespace

namespace {

constexpr std::string_view pictures[] = {"png", "jpg",  "jpeg", "gif",  "bmp",
                                         "tif", "tiff", "webp", "heic", "heif"};
constexpr std::string_view documents[] = {"md",  "markdown", "txt",  "htm",  "html",
                                          "odt", "rtf",      "rtfd", "docx", "webarchive"};

}  // namespace

std::vector<std::string> picture_kinds() {
    return {std::begin(pictures), std::end(pictures)};
}

std::vector<std::string> place_kinds() {
    std::vector<std::string> kinds = picture_kinds();
    kinds.insert(kinds.end(), std::begin(documents), std::end(documents));
    return kinds;
}

PlaceKind place_kind(const std::filesystem::path& path) {
    const std::string ext = lower_case_extension(path);
    if (ext.empty()) return PlaceKind::Refused;
    if (std::find(std::begin(pictures), std::end(pictures), ext) != std::end(pictures))
        return PlaceKind::Picture;
    if (std::find(std::begin(documents), std::end(documents), ext) != std::end(documents))
        return PlaceKind::TextDocument;
    if (ext == "csv") return PlaceKind::Table;
    return PlaceKind::Refused;
}

double placed_picture_scale(const Rect& margin_box, std::uint32_t width, std::uint32_t height) {
    const double side = 0.6 * std::min(margin_box.width(), margin_box.height());
    const double longer = std::max(std::max(width, 1u), std::max(height, 1u));
    return std::min(1.44, side / longer);
}

std::optional<Id> place_picture_into(layout::model::Document& document, const LoadedPicture& picture,
                                     const std::filesystem::path& path, std::span<const Item> selected,
                                     const layout::model::PlacementTarget& target, Id layer,
                                     const Rect& margin_box, geometry::Point centre) {
    const Id asset = layout::model::intern_picture_asset(document, path.filename().string(), picture.bytes,
                                                         picture.width, picture.height, path.string());
    if (const Item* frame = first_selected(selected, image_kind)) {
        Item* item = layout::model::find_layout_item_mut(document, frame->id);
        if (!item) return std::nullopt;
        layout::model::visit_objects_mut(*item, [&](Item& visited) {
            if (visited.id != frame->id) return;
            if (auto* image = std::get_if<layout::model::ImageFrame>(&visited.kind)) {
                image->asset = asset;
                image->fit = layout::model::ImageFit::FillProportionally;
                image->offset = {0, 0};
            }
        });
        return frame->id;
    }
    const double z = placed_picture_scale(margin_box, picture.width, picture.height);
    const double w = std::max(picture.width, 1u) * z;
    const double h = std::max(picture.height, 1u) * z;
    std::vector<Item>* items = layout::model::target_items(document, target);
    const Id id = layout::model::take_id(document);
    if (!items) return std::nullopt;
    Item item;
    item.id = id;
    item.layer = layer;
    item.kind = layout::model::ImageFrame{asset, layout::model::ImageFit::FillProportionally, {0, 0}, 1.0};
    item.bounds = {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
    items->push_back(std::move(item));
    return id;
}

void place_files(Editor& editor, std::filesystem::path path, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    switch (place_kind(path)) {
        case PlaceKind::Picture:
            return place_picture(editor, path, window, cx);
        case PlaceKind::TextDocument:
            return place_text_document(editor, path, window, cx);
        case PlaceKind::Table:
            return place_table(editor, path, window, cx);
        case PlaceKind::Refused:
            return sticky_toast(std::string(catalogue().place_unsupported), cx.app());
    }
}

void place_library_item(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                        EditorContext& cx) {
    if (!editor.current() || !view_document(editor)) return;
    const auto refuse = [&] {
        sticky_toast(texts::fill_placeholders(catalogue().library_item_unreadable,
                                              {{"name", path.filename().string()}}),
                     cx.app());
    };
    auto bytes = base::read_file_bounded<char>(path, doc_format::max_library_item_bytes);
    if (!bytes) return refuse();
    auto item = doc_format::read_library_item(std::string_view(bytes->data(), bytes->size()));
    // A library item without a page has nothing to place; it is refused like an unreadable one.
    if (!item || item->document.pages.size() == 0) return refuse();
    std::vector<Id> ids;
    for (const Item& i : item->document.pages[0].items.get()) ids.push_back(i.id);
    const layout::model::CopiedItems copied = layout::model::copy_items(item->document, ids, std::nullopt);
    const doc_format::DocumentState* view = view_document(editor);
    const auto target = placement_target(*editor.current(), view->layout);
    const Id layer = canvas_edit::new_item_layer(editor, view->layout);
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::undo_place_library_item,
        [&](doc_format::DocumentState& state, std::optional<std::vector<Id>>& selection) -> EditResult {
            selection = layout::model::import_item_resources(state.layout, target, copied, layer, 0, 0);
            return {};
        });
}

void place_chosen_files(Editor& editor, std::filesystem::path path, gui::Window& window, EditorContext& cx) {
    place_files(editor, std::move(path), window, cx);
}

void ask_place_files(Editor& editor, gui::Window& window, EditorContext& cx) {
    (void)editor;
    const auto& t = texts::current_texts<texts::Catalogue>();
    auto panel = gui_kit::prompt_for_paths(
        cx.app(), window.id(),
        gui_kit::OpenPanelOptions(true, false, true, std::nullopt, {}, gui_kit::panel_title(t.win_menu_place),
                                  place_kinds()));
    tasks::place_files_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel),
                                    place_chosen_files);
}

void install_place_services(EditorServices& services) {
    services.ask_place_files = ask_place_files;
}

}  // namespace quirel_app::editor::commands
