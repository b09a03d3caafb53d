#include "quirel_app/editor/command_catalogue.hpp"

#include <iterator>
#include <string>

#include "quirel_app/editor/actions/catalogue.hpp"
#include "text_engine/lower_case.hpp"
#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"
#include "ui/unicode_space.hpp"

namespace quirel_app::editor {
namespace {

template <typename A>
CommandRow row(std::string_view title, std::string_view search_terms, std::string_view keys) {
    return {title, search_terms, keys, gui::BoxedAction::of(A{})};
}

// Files and documents, what goes into their text, finding and spelling.
std::vector<CommandRow> document_commands(const texts::Catalogue& t) {
    return {
        row<quirel::NewDocument>(t.win_menu_new_document, "New Document", "secondary-n"),
        row<quirel::Open>(t.win_menu_open, "Open", "secondary-o"),
        row<quirel::Save>(t.win_menu_save, "Save", "secondary-s"),
        row<quirel::SaveAs>(t.win_menu_save_as, "Save As", "secondary-shift-s"),
        row<quirel::SaveCopy>(t.win_menu_save_copy, "Save a Copy", "secondary-alt-s"),
        row<quirel::Place>(t.win_menu_place, "Place", "secondary-d"),
        row<quirel::Export>(t.win_export, "Export PDF", "secondary-shift-e"),
        row<quirel::DocumentSetup>(t.win_menu_document_setup, "Document Setup", "secondary-alt-p"),
        row<quirel::FileInfo>(t.win_menu_file_info, "File Info", ""),
        row<quirel::InsertToc>(t.win_menu_insert_toc, "Table of Contents, TOC", ""),
        row<quirel::TableOptions>(t.win_menu_table_options, "Table Options, Table Style", ""),
        row<quirel::TextToTable>(t.win_menu_text_to_table, "Convert Text to Table", ""),
        row<quirel::TextInShape>(t.objcmd_undo_text_in_shape, "Text in Shape, Area Type, Content Text", ""),
        row<quirel::Print>(t.win_menu_print, "Print", "secondary-p"),
        row<quirel::PasteIntoText>(t.win_menu_paste_into_text,
                                   "Paste Copied Object into Text, Anchored Object, Inline Graphic", ""),
        row<quirel::PictureInText>(t.win_menu_picture_in_text, "Inline Picture, Place Picture in Text", ""),
        row<quirel::ReleaseObject>(t.win_menu_release_object, "Release Object, Release Anchored Object", ""),
        row<quirel::InsertFootnote>(t.win_menu_insert_footnote, "Footnote, Insert Footnote, Endnote", ""),
        row<quirel::EditFootnote>(t.win_menu_edit_footnote, "Edit Footnote", ""),
        row<quirel::InsertAnchor>(t.win_menu_insert_anchor, "Text Anchor, Hyperlink Destination", ""),
        row<quirel::InsertCrossRef>(t.win_menu_insert_cross_ref, "Cross-Reference, See Page", ""),
        row<quirel::InsertIndexEntry>(t.win_menu_index_entry, "Index Entry, Index Marker", ""),
        row<quirel::GenerateIndex>(t.win_menu_generate_index, "Generate Index, Build Index", ""),
        row<quirel::AddToLibrary>(t.win_menu_add_to_library, "Add to Library, Object Library, CC Library",
                                  ""),
        row<quirel::InkPlates>(t.win_menu_ink_plates,
                               "Ink Plates, Separations Preview, Total Ink, Ink Coverage", ""),
        row<quirel::OpenLibrary>(t.win_menu_library, "Library, Place from Library, Object Library, Snippets",
                                 ""),
        row<quirel::StoryEditor>(t.win_menu_story_editor, "Story Editor, Edit in Story Editor", ""),
        row<quirel::GridOptions>(t.win_menu_grid_options, "Baseline Grid Options, Grid Increment", ""),
        row<quirel::AutoStyles>(t.win_menu_auto_styles,
                                "Nested Styles, GREP Styles, Automatic Character Styles", ""),
        row<quirel::ParaExtras>(
            t.win_menu_para_extras,
            "Drop Caps, Paragraph Rules, Rule Above, Rule Below, Paragraph Border, Paragraph Shading", ""),
        row<quirel::TextOnPath>(t.objcmd_undo_text_on_path, "Type on a Path, Text on a Circle, Path Type",
                                ""),
        row<quirel::TabStops>(t.win_menu_tab_stops, "Tabs, Tab Stops, Tab Leader", ""),
        row<quirel::Package>(t.win_menu_package, "Package, Collect for Output", ""),
        row<quirel::DataMerge>(t.win_menu_data_merge, "Data Merge, Mail Merge, CSV", ""),
        row<quirel::ExportBook>(t.win_menu_export_book, "Book, Export Book", ""),
        row<quirel::InsertLink>(t.win_menu_link, "Hyperlinks", ""),
        row<quirel::SpecialCharacters>(t.win_menu_special_characters,
                                       "Glyphs, Symbols, Insert Special Character", ""),
        row<quirel::FindChange>(t.win_menu_find_change, "Find/Change", "secondary-f"),
        row<quirel::CheckSpelling>(t.win_menu_check_spelling, "Check Spelling", ""),
        row<quirel::ToggleSpelling>(t.win_menu_spelling, "Dynamic Spelling", ""),
        row<quirel::StepRepeat>(t.objcmd_step_title, "Step and Repeat", ""),
    };
}

// Pages, and arranging, shaping and fitting objects.
std::vector<CommandRow> page_and_object_commands(const texts::Catalogue& t) {
    return {
        row<quirel::AddPage>(t.win_menu_add_page, "Insert Page", "secondary-shift-p"),
        row<quirel::InsertPages>(t.win_menu_insert_pages, "Insert Pages", ""),
        row<quirel::ApplyTemplate>(t.win_menu_apply_template, "Apply Parent Page", ""),
        row<quirel::DuplicatePage>(t.win_menu_duplicate_page, "Duplicate Spread", ""),
        row<quirel::DeletePage>(t.win_menu_delete_page, "Delete Page", ""),
        row<quirel::GoToPage>(t.win_menu_go_to_page, "Go to Page", "secondary-j"),
        row<quirel::NewMaster>(t.win_menu_new_template, "New Parent Page, Master Page", ""),
        row<quirel::OverrideTemplate>(t.canvas_menu_override_template, "Override Parent Page Item", ""),
        row<quirel::Sections>(t.win_menu_page_numbering, "Numbering and Section Options", ""),
        row<quirel::Group>(t.canvas_menu_group, "Group", "secondary-g"),
        row<quirel::ShapesUnite>(t.win_menu_join, "Pathfinder Add, Unite, Merge Shapes", ""),
        row<quirel::ShapesMinusFront>(t.win_menu_minus_front, "Pathfinder Subtract, Minus Front", ""),
        row<quirel::ShapesIntersect>(t.win_menu_intersect, "Pathfinder Intersect", ""),
        row<quirel::ShapesExclude>(t.win_menu_exclude, "Pathfinder Exclude Overlap", ""),
        row<quirel::ShapesMinusBack>(t.win_menu_minus_back, "Pathfinder Minus Back", ""),
        row<quirel::CreateOutlines>(t.win_menu_create_outlines, "Create Outlines", "secondary-shift-o"),
        row<quirel::Ungroup>(t.canvas_menu_ungroup, "Ungroup", "secondary-shift-g"),
        row<quirel::BringToFront>(t.canvas_menu_bring_to_front, "Bring to Front, Arrange",
                                  "secondary-shift-]"),
        row<quirel::SendToBack>(t.canvas_menu_send_to_back, "Send to Back, Arrange", "secondary-shift-["),
        row<quirel::Lock>(t.canvas_menu_lock, "Lock", "secondary-l"),
        row<quirel::UnlockAll>(t.canvas_menu_unlock_all, "Unlock All on Spread", "secondary-alt-l"),
        row<quirel::RotateCw>(t.win_menu_rotate_cw, "Rotate 90 Clockwise", ""),
        row<quirel::RotateCcw>(t.win_menu_rotate_ccw, "Rotate 90 Counterclockwise", ""),
        row<quirel::Rotate180>(t.win_menu_rotate_180, "Rotate 180", ""),
        row<quirel::FlipHorizontal>(t.win_menu_flip_h, "Flip Horizontal", ""),
        row<quirel::FlipVertical>(t.win_menu_flip_v, "Flip Vertical", ""),
        row<quirel::ClearTransform>(t.win_menu_straighten, "Clear Transformations", ""),
        row<quirel::Shear>(t.objcmd_slant_title, "Shear", ""),
        row<quirel::TextFrameOptions>(t.canvas_menu_text_frame_options, "Text Frame Options", "secondary-b"),
        row<quirel::FitFill>(t.canvas_menu_fill_frame, "Fill Frame Proportionally, Fitting", ""),
        row<quirel::FitContent>(t.win_menu_fit_content, "Fit Content Proportionally", ""),
        row<quirel::FitFrame>(t.win_menu_fit_frame, "Fit Frame to Content", ""),
        row<quirel::CenterContent>(t.win_menu_center_content, "Center Content", ""),
        row<quirel::Unthread>(t.win_menu_unthread, "Unthread Text Frames", ""),
        row<quirel::Autoflow>(t.win_menu_autoflow, "Autoflow, Overset Text", ""),
    };
}

// Tables, breaks, markers, placeholder text, type styles, case and special characters.
std::vector<CommandRow> text_commands(const texts::Catalogue& t) {
    return {
        row<quirel::InsertTable>(t.win_menu_insert_table, "Insert Table", "secondary-alt-shift-t"),
        row<quirel::InsertPageNumber>(t.win_menu_this_page_number, "Current Page Number Marker",
                                      "secondary-alt-shift-n"),
        row<quirel::InsertPageCount>(t.win_menu_page_count, "Total Page Count", ""),
        row<quirel::InsertColumnBreak>(t.win_menu_next_column, "Column Break", ""),
        row<quirel::InsertFrameBreak>(t.win_menu_next_frame, "Frame Break", "secondary-enter"),
        row<quirel::InsertPageBreak>(t.win_menu_next_page, "Page Break", ""),
        row<quirel::InsertLineBreak>(t.win_menu_new_line, "Forced Line Break", "shift-enter"),
        row<quirel::Placeholder>(t.win_menu_placeholder, "Fill with Placeholder Text", ""),
        row<quirel::Bold>(t.win_menu_bold, "Bold", "secondary-shift-b"),
        row<quirel::Italic>(t.win_menu_italic, "Italic", "secondary-shift-i"),
        row<quirel::Underline>(t.win_menu_underline, "Underline", "secondary-shift-u"),
        row<quirel::ChangeCase>(t.win_menu_case_upper, "Change Case, Uppercase", ""),
        row<quirel::CaseLower>(t.win_menu_case_lower, "Change Case, Lowercase", ""),
        row<quirel::CaseTitle>(t.win_menu_case_title, "Change Case, Title Case", ""),
        row<quirel::CaseSentence>(t.win_menu_case_sentence, "Change Case, Sentence case", ""),
        row<quirel::InsertThinSpace>(t.win_menu_thin_space, "Thin Space", ""),
        row<quirel::InsertNbHyphen>(t.win_menu_nb_hyphen, "Nonbreaking Hyphen", ""),
        row<quirel::InsertSoftHyphen>(t.win_menu_soft_hyphen, "Discretionary Hyphen", ""),
    };
}

// Zoom, what the view shows, and the tools.
std::vector<CommandRow> view_and_tool_commands(const texts::Catalogue& t) {
    return {
        row<quirel::ZoomIn>(t.win_menu_zoom_in, "Zoom In", "secondary-="),
        row<quirel::ZoomOut>(t.win_menu_zoom_out, "Zoom Out", "secondary--"),
        row<quirel::FitPage>(t.win_menu_fit_page, "Fit Page in Window", "secondary-0"),
        row<quirel::FitSpread>(t.win_menu_fit_spread, "Fit Spread in Window", "secondary-alt-0"),
        row<quirel::ActualSize>(t.win_menu_actual_size, "Actual Size", "secondary-1"),
        row<quirel::ToggleRulers>(t.win_menu_rulers, "Show Rulers", "secondary-r"),
        row<quirel::ToggleGuides>(t.win_menu_guides, "Show Guides, Margins", "secondary-;"),
        row<quirel::ToggleFrameEdges>(t.win_menu_frame_edges, "Show Frame Edges", "secondary-h"),
        row<quirel::ToggleBaselineGrid>(t.win_menu_baseline_grid, "Show Baseline Grid", "secondary-alt-'"),
        row<quirel::ToggleHiddenChars>(t.win_menu_hidden_chars, "Show Hidden Characters, Invisibles",
                                       "secondary-alt-i"),
        row<quirel::ToggleThreads>(t.win_menu_threads, "Show Text Threads", "secondary-alt-y"),
        row<quirel::TogglePreview>(t.win_menu_preview, "Preview Mode, Screen Mode", "w"),
        row<quirel::ToggleSnap>(t.win_menu_snap, "Snap to Guides", ""),
        row<quirel::ClearGuides>(t.win_menu_clear_guides, "Clear Guides", ""),
        row<quirel::TogglePanels>(t.win_menu_toggle_panels, "Hide Panels", "tab"),
        row<quirel::ToolSelect>(t.bars_tool_select, "Selection Tool", "v"),
        row<quirel::ToolDirect>(t.tools_cmd_move_inside, "Direct Selection Tool", "a"),
        row<quirel::ToolTransform>(t.bars_tool_transform, "Free Transform Tool", "e"),
        row<quirel::ToolTurn>(t.option_turn, "Rotate Tool", "r"),
        row<quirel::ToolScale>(t.option_resize, "Scale Tool", "s"),
        row<quirel::ToolText>(t.win_menu_text, "Type Tool", "t"),
        row<quirel::ToolFrame>(t.undo_picture_frame, "Rectangle Frame Tool, Graphics Frame", "f"),
        row<quirel::ToolRect>(t.option_rectangle, "Rectangle Tool", "m"),
        row<quirel::ToolEllipse>(t.option_ellipse, "Ellipse Tool", "l"),
        row<quirel::ToolPolygon>(t.option_polygon, "Polygon Tool, Star", "n"),
        row<quirel::ToolLine>(t.option_line, "Line Tool", "\\"),
        row<quirel::ToolTable>(t.bars_tool_table, "Table Tool", ""),
        row<quirel::ToolEyedropper>(t.tools_cmd_colour_picker, "Eyedropper Tool", "i"),
        row<quirel::ToolPen>(t.bars_tool_pen, "Pen Tool, Bezier, Path", "p"),
        row<quirel::ToolGradient>(t.bars_tool_gradient, "Gradient Tool, Gradient Swatch", "g"),
        row<quirel::ToolHand>(t.bars_tool_hand, "Hand Tool", "h"),
        row<quirel::ToolZoom>(t.bars_tool_zoom, "Zoom Tool", "z"),
    };
}

void append(std::vector<CommandRow>& rows, std::vector<CommandRow> more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<CommandRow> command_catalogue() {
    const auto& t = texts::current_texts<texts::Catalogue>();
    std::vector<CommandRow> rows = document_commands(t);
    append(rows, page_and_object_commands(t));
    append(rows, text_commands(t));
    append(rows, view_and_tool_commands(t));
    return rows;
}

bool command_matches(const CommandRow& row, std::string_view query) {
    const std::string needle = text_engine::lower_case(ui::trim_unicode_space(query));
    if (needle.empty()) return true;
    if (text_engine::lower_case(row.title).find(needle) != std::string::npos) return true;
    return text_engine::lower_case(row.search_terms).find(needle) != std::string::npos;
}

}  // namespace quirel_app::editor
