#include "quirel_app/editor/extras/views/toc_sheet_view.hpp"
#include "quirel_app/editor/footnotes/views/note_sheet_view.hpp"
#include "quirel_app/editor/index/views/index_sheet_view.hpp"
#include "quirel_app/editor/para_extras/views/para_extras_view.hpp"
#include "quirel_app/editor/refs/views/anchor_sheet_view.hpp"
#include "quirel_app/editor/refs/views/cross_ref_view.hpp"
#include "quirel_app/editor/sheets/views/auto_styles_view.hpp"
#include "quirel_app/editor/sheets/views/link_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/tabs/tabs_sheet.hpp"

namespace quirel_app::editor::sheets {

void fill_text_sheets(EditorServices& services) {
    services.open_tabs_sheet_window = &tabs::open_tabs_sheet_window;
    auto_styles::AutoStylesSheet::draw = &auto_styles::auto_styles_sheet_render;
    para_extras::ParaExtrasSheet::draw = &para_extras::para_extras_sheet_render;
    footnotes::NoteSheet::draw = &footnotes::note_sheet_render;
    refs::AnchorSheet::draw = &refs::anchor_sheet_render;
    refs::CrossRefSheet::draw = &refs::cross_ref_sheet_render;
    index::IndexSheet::draw = &index::index_sheet_render;
    extras::TocSheet::draw = &extras::toc_sheet_render;
    LinkSheet::draw = &link_sheet_render;
}

}  // namespace quirel_app::editor::sheets
