#pragma once

#include <string_view>

#include "gui/action_registry.hpp"

// The editor's commands, in registration order: X(Name, handler) for the data-less action
// quirel::Name and its handler on_name. Every list of the actions (the types, their registration,
// the listeners and the handlers) expands this one.
#define FOLVANE_EDITOR_ACTIONS(X)                           \
    X(ExportPdf, on_export_pdf)                             \
    X(DataMerge, on_data_merge)                             \
    X(ExportBook, on_export_book)                           \
    X(Undo, on_undo)                                        \
    X(Redo, on_redo)                                        \
    X(ExportPdfHome, on_export_pdf_home)                    \
    X(DocumentSetup, on_document_setup)                     \
    X(FileInfo, on_file_info)                               \
    X(Package, on_package)                                  \
    X(Cut, on_cut)                                          \
    X(Delete, on_delete)                                    \
    X(SelectAll, on_select_all)                             \
    X(Deselect, on_deselect)                                \
    X(FindChange, on_find_change)                           \
    X(Copy, on_copy)                                        \
    X(Paste, on_paste)                                      \
    X(PasteInPlace, on_paste_in_place)                      \
    X(Duplicate, on_duplicate)                              \
    X(CheckSpelling, on_check_spelling)                     \
    X(ShowShortcuts, on_show_shortcuts)                     \
    X(InsertPages, on_insert_pages)                         \
    X(AddPage, on_add_page)                                 \
    X(NewDocument, on_new_document)                         \
    X(ApplyTemplate, on_apply_template)                     \
    X(ToggleSpelling, on_toggle_spelling)                   \
    X(StepRepeat, on_step_repeat)                           \
    X(CommandPalette, on_command_palette)                   \
    X(DuplicatePage, on_duplicate_page)                     \
    X(DeletePage, on_delete_page)                           \
    X(GoToPage, on_go_to_page)                              \
    X(NewMaster, on_new_master)                             \
    X(BackToPages, on_back_to_pages)                        \
    X(FirstPage, on_first_page)                             \
    X(PrevPage, on_prev_page)                               \
    X(NextPage, on_next_page)                               \
    X(LastPage, on_last_page)                               \
    X(Sections, on_sections)                                \
    X(Group, on_group)                                      \
    X(ShapesIntersect, on_shapes_intersect)                 \
    X(ShapesExclude, on_shapes_exclude)                     \
    X(ShapesMinusBack, on_shapes_minus_back)                \
    X(CreateOutlines, on_create_outlines)                   \
    X(Ungroup, on_ungroup)                                  \
    X(ShapesUnite, on_shapes_unite)                         \
    X(ShapesMinusFront, on_shapes_minus_front)              \
    X(BringToFront, on_bring_to_front)                      \
    X(BringForward, on_bring_forward)                       \
    X(AlignHCenter, on_align_h_center)                      \
    X(AlignRight, on_align_right)                           \
    X(AlignTop, on_align_top)                               \
    X(AlignVCenter, on_align_v_center)                      \
    X(SendBackward, on_send_backward)                       \
    X(SendToBack, on_send_to_back)                          \
    X(AlignLeft, on_align_left)                             \
    X(AlignBottom, on_align_bottom)                         \
    X(RotateCw, on_rotate_cw)                               \
    X(RotateCcw, on_rotate_ccw)                             \
    X(Rotate180, on_rotate180)                              \
    X(FlipHorizontal, on_flip_horizontal)                   \
    X(DistributeH, on_distribute_h)                         \
    X(DistributeV, on_distribute_v)                         \
    X(Lock, on_lock)                                        \
    X(UnlockAll, on_unlock_all)                             \
    X(FlipVertical, on_flip_vertical)                       \
    X(FitContent, on_fit_content)                           \
    X(FitFrame, on_fit_frame)                               \
    X(CenterContent, on_center_content)                     \
    X(Unthread, on_unthread)                                \
    X(ClearTransform, on_clear_transform)                   \
    X(Shear, on_shear)                                      \
    X(TextFrameOptions, on_text_frame_options)              \
    X(FitFill, on_fit_fill)                                 \
    X(Autoflow, on_autoflow)                                \
    X(InsertTable, on_insert_table)                         \
    X(InsertToc, on_insert_toc)                             \
    X(TableOptions, on_table_options)                       \
    X(TextToTable, on_text_to_table)                        \
    X(OverrideTemplate, on_override_template)               \
    X(Bold, on_bold)                                        \
    X(Italic, on_italic)                                    \
    X(Underline, on_underline)                              \
    X(SaveCopy, on_save_copy)                               \
    X(Revert, on_revert)                                    \
    X(Place, on_place)                                      \
    X(Export, on_export)                                    \
    X(TextInShape, on_text_in_shape)                        \
    X(StoryEditor, on_story_editor)                         \
    X(AddToLibrary, on_add_to_library)                      \
    X(OpenLibrary, on_open_library)                         \
    X(ShowStart, on_show_start)                             \
    X(TextOnPath, on_text_on_path)                          \
    X(ParaExtras, on_para_extras)                           \
    X(AutoStyles, on_auto_styles)                           \
    X(GridOptions, on_grid_options)                         \
    X(InkPlates, on_ink_plates)                             \
    X(InsertAnchor, on_insert_anchor)                       \
    X(EditFootnote, on_edit_footnote)                       \
    X(PasteIntoText, on_paste_into_text)                    \
    X(PictureInText, on_picture_in_text)                    \
    X(InsertIndexEntry, on_insert_index_entry)              \
    X(GenerateIndex, on_generate_index)                     \
    X(InsertCrossRef, on_insert_cross_ref)                  \
    X(InsertFootnote, on_insert_footnote)                   \
    X(ReleaseObject, on_release_object)                     \
    X(Print, on_print)                                      \
    X(InsertLink, on_insert_link)                           \
    X(InsertPageNumber, on_insert_page_number)              \
    X(InsertPageCount, on_insert_page_count)                \
    X(InsertNextPageNumber, on_insert_next_page_number)     \
    X(TabStops, on_tab_stops)                               \
    X(SpecialCharacters, on_special_characters)             \
    X(ToggleHiddenChars, on_toggle_hidden_chars)            \
    X(InsertPrevPageNumber, on_insert_prev_page_number)     \
    X(InsertLineBreak, on_insert_line_break)                \
    X(InsertEmDash, on_insert_em_dash)                      \
    X(InsertEnDash, on_insert_en_dash)                      \
    X(InsertEllipsis, on_insert_ellipsis)                   \
    X(InsertCopyright, on_insert_copyright)                 \
    X(InsertColumnBreak, on_insert_column_break)            \
    X(InsertFrameBreak, on_insert_frame_break)              \
    X(InsertPageBreak, on_insert_page_break)                \
    X(InsertRegistered, on_insert_registered)               \
    X(InsertTitleVariable, on_insert_title_variable)        \
    X(InsertAuthorVariable, on_insert_author_variable)      \
    X(InsertFileNameVariable, on_insert_file_name_variable) \
    X(InsertDateVariable, on_insert_date_variable)          \
    X(InsertTrademark, on_insert_trademark)                 \
    X(InsertBullet, on_insert_bullet)                       \
    X(InsertNbsp, on_insert_nbsp)                           \
    X(InsertSectionMarker, on_insert_section_marker)        \
    X(InsertRunningHeader, on_insert_running_header)        \
    X(InsertSoftHyphen, on_insert_soft_hyphen)              \
    X(CaseLower, on_case_lower)                             \
    X(CaseTitle, on_case_title)                             \
    X(CaseSentence, on_case_sentence)                       \
    X(InsertThinSpace, on_insert_thin_space)                \
    X(InsertEighthSpace, on_insert_eighth_space)            \
    X(InsertFixedSpace, on_insert_fixed_space)              \
    X(InsertNbHyphen, on_insert_nb_hyphen)                  \
    X(Placeholder, on_placeholder)                          \
    X(FitSpread, on_fit_spread)                             \
    X(ActualSize, on_actual_size)                           \
    X(ToggleRulers, on_toggle_rulers)                       \
    X(ToggleGuides, on_toggle_guides)                       \
    X(ChangeCase, on_change_case)                           \
    X(ZoomIn, on_zoom_in)                                   \
    X(ZoomOut, on_zoom_out)                                 \
    X(FitPage, on_fit_page)                                 \
    X(ToggleFrameEdges, on_toggle_frame_edges)              \
    X(ClearGuides, on_clear_guides)                         \
    X(TogglePanels, on_toggle_panels)                       \
    X(ToggleMode, on_toggle_mode)                           \
    X(Open, on_open)                                        \
    X(ToggleBaselineGrid, on_toggle_baseline_grid)          \
    X(TogglePreview, on_toggle_preview)                     \
    X(ToggleSnap, on_toggle_snap)                           \
    X(ToggleThreads, on_toggle_threads)                     \
    X(ToolSelect, on_tool_select)                           \
    X(ToolDirect, on_tool_direct)                           \
    X(ToolFrame, on_tool_frame)                             \
    X(ToolRect, on_tool_rect)                               \
    X(ToolEllipse, on_tool_ellipse)                         \
    X(ToolTransform, on_tool_transform)                     \
    X(ToolTurn, on_tool_turn)                               \
    X(ToolScale, on_tool_scale)                             \
    X(ToolText, on_tool_text)                               \
    X(ToolPolygon, on_tool_polygon)                         \
    X(ToolLine, on_tool_line)                               \
    X(ToolGradient, on_tool_gradient)                       \
    X(ToolHand, on_tool_hand)                               \
    X(ToolZoom, on_tool_zoom)                               \
    X(CancelTool, on_cancel_tool)                           \
    X(ToolTable, on_tool_table)                             \
    X(ToolEyedropper, on_tool_eyedropper)                   \
    X(ToolPen, on_tool_pen)                                 \
    X(FinishTool, on_finish_tool)                           \
    X(Save, on_save)                                        \
    X(SaveAs, on_save_as)

namespace quirel {

#define FOLVANE_EDITOR_ACTION_TYPE(type, handler)                         \
    struct type {                                                         \
        static constexpr std::string_view action_name = "quirel::" #type; \
        friend bool operator==(const type&, const type&) = default;       \
    };
FOLVANE_EDITOR_ACTIONS(FOLVANE_EDITOR_ACTION_TYPE)
#undef FOLVANE_EDITOR_ACTION_TYPE

}  // namespace quirel

namespace quirel_app::editor {

// Adds the 178 editor actions in catalogue order; called once, before the App is made.
void register_editor_action_types(gui::ActionRegistry& registry);

}  // namespace quirel_app::editor
