#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/numbers_sheet.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/catalogue.hpp"
#include "texts/language.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

model::Item box(Id id, double x0, double y0, double x1, double y1) {
    model::Item item = shape(id);
    item.bounds = {x0, y0, x1, y1};
    return item;
}

// Page 0 holds the items; the sheets open into a record.
struct ObjectCommands : EditorFixture {
    std::optional<gui::AnyView> sheet;
    float width = 0;

    void SetUp() override {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->open_sheet_dialog = [this](gui::AnyView view, float w, gui::Window&, gui::App&) {
                sheet = std::move(view);
                width = w;
            };
            e.services = services;
        });
    }
    void open_items(std::vector<model::Item> items,
                    doc_format::Units units = doc_format::Units::Millimetres) {
        doc_format::DocumentState state = sample_state();
        state.layout.pages.make_mut(0).items = model::ItemList(std::move(items));
        state.settings.make_mut().units = units;
        open(std::move(state));
    }
    void select(std::vector<Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, ids, cx); });
    }
    template <typename A, typename H>
    void act(H handler) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, A{}, w, cx); });
    }
    const model::Document& doc() { return read().current()->history().current_state().layout; }
    std::size_t steps() { return read().current()->history().steps.size(); }
    const std::vector<model::Item>& page_items() { return *doc().pages[0].items; }
    model::Rect extent(Id id) { return model::item_extent(*find_document_item(doc(), id)); }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
    // The record the open sheet was given.
    sheets::NumbersSheet recorded_sheet() {
        static sheets::NumbersSheet seen;
        sheets::NumbersSheet::draw = [](sheets::NumbersSheet& s, gui::Window&,
                                        gui::Context<sheets::NumbersSheet>&) {
            seen = s;
            return gui::div().into_element();
        };
        (void)sheet->render(h.window(), h.app);
        sheets::NumbersSheet::draw = nullptr;
        return seen;
    }
};

// Every action of these handlers with no document: nothing but tool changes and the shapes refusal.
TEST_F(ObjectCommands, WithoutADocumentOnlyToolsAndTheShapesRefusalShow) {
    struct Row {
        const char* name;
        std::function<void(Editor&, gui::Window&, EditorContext&)> call;
        bool shapes_toast = false;
        std::string toast = {};
    };
#define ROW(type, handler)                                                                                \
    {                                                                                                     \
#type, [](Editor & e, gui::Window & w, EditorContext & cx) { handler(e, quirel::type{}, w, cx); } \
    }
    const auto toast_text = [](std::string_view texts::Catalogue::*text) {
        return std::string(texts::current_texts<texts::Catalogue>().*text);
    };
    // clang-format off
#define TOAST_ROW(type, handler, text) \
    {#type, [](Editor& e, gui::Window& w, EditorContext& cx) { handler(e, quirel::type{}, w, cx); }, false, \
     toast_text(&texts::Catalogue::text)}
    // clang-format on
#define SHAPES_ROW(type, handler)                                                                            \
    {                                                                                                        \
#type, [](Editor & e, gui::Window & w, EditorContext & cx) { handler(e, quirel::type{}, w, cx); },   \
                                                                                                        true \
    }
    const std::vector<Row> rows = {
        ROW(AlignLeft, on_align_left),
        ROW(AlignHCenter, on_align_h_center),
        ROW(AlignRight, on_align_right),
        ROW(AlignTop, on_align_top),
        ROW(AlignVCenter, on_align_v_center),
        ROW(AlignBottom, on_align_bottom),
        ROW(DistributeH, on_distribute_h),
        ROW(DistributeV, on_distribute_v),
        ROW(SendToBack, on_send_to_back),
        ROW(BringToFront, on_bring_to_front),
        ROW(BringForward, on_bring_forward),
        ROW(SendBackward, on_send_backward),
        ROW(RotateCw, on_rotate_cw),
        ROW(RotateCcw, on_rotate_ccw),
        ROW(Rotate180, on_rotate180),
        ROW(FlipHorizontal, on_flip_horizontal),
        ROW(FlipVertical, on_flip_vertical),
        ROW(FitFill, on_fit_fill),
        ROW(FitContent, on_fit_content),
        ROW(CenterContent, on_center_content),
        ROW(FitFrame, on_fit_frame),
        ROW(FirstPage, on_first_page),
        ROW(PrevPage, on_prev_page),
        ROW(NextPage, on_next_page),
        ROW(LastPage, on_last_page),
        ROW(GoToPage, on_go_to_page),
        ROW(AddPage, on_add_page),
        ROW(InsertPages, on_insert_pages),
        ROW(DeletePage, on_delete_page),
        ROW(DuplicatePage, on_duplicate_page),
        ROW(ClearGuides, on_clear_guides),
        ROW(DocumentSetup, on_document_setup),
        ROW(GridOptions, on_grid_options),
        ROW(NewMaster, on_new_master),
        ROW(ApplyTemplate, on_apply_template),
        ROW(OverrideTemplate, on_override_template),
        ROW(BackToPages, on_back_to_pages),
        ROW(Save, on_save),
        ROW(SaveAs, on_save_as),
        ROW(SaveCopy, on_save_copy),
        ROW(Revert, on_revert),
        ROW(Place, on_place),
        ROW(Print, on_print),
        ROW(Export, on_export),
        ROW(ExportPdf, on_export_pdf),
        ROW(ExportPdfHome, on_export_pdf_home),
        ROW(Package, on_package),
        ROW(InkPlates, on_ink_plates),
        ROW(FileInfo, on_file_info),
        ROW(DataMerge, on_data_merge),
        ROW(FindChange, on_find_change),
        ROW(CheckSpelling, on_check_spelling),
        SHAPES_ROW(ShapesUnite, on_shapes_unite),
        SHAPES_ROW(ShapesMinusFront, on_shapes_minus_front),
        SHAPES_ROW(ShapesIntersect, on_shapes_intersect),
        SHAPES_ROW(ShapesExclude, on_shapes_exclude),
        SHAPES_ROW(ShapesMinusBack, on_shapes_minus_back),
        ROW(Group, on_group),
        ROW(Ungroup, on_ungroup),
        ROW(Lock, on_lock),
        ROW(UnlockAll, on_unlock_all),
        ROW(ClearTransform, on_clear_transform),
        ROW(Shear, on_shear),
        ROW(StepRepeat, on_step_repeat),
        ROW(Duplicate, on_duplicate),
        ROW(Delete, on_delete),
        ROW(SelectAll, on_select_all),
        ROW(Deselect, on_deselect),
        ROW(Cut, on_cut),
        ROW(Copy, on_copy),
        ROW(Paste, on_paste),
        ROW(PasteInPlace, on_paste_in_place),
        ROW(CancelTool, on_cancel_tool),
        ROW(FinishTool, on_finish_tool),
        ROW(Bold, on_bold),
        ROW(Italic, on_italic),
        ROW(Underline, on_underline),
        ROW(ChangeCase, on_change_case),
        ROW(CaseLower, on_case_lower),
        ROW(CaseTitle, on_case_title),
        ROW(CaseSentence, on_case_sentence),
        ROW(InsertNbsp, on_insert_nbsp),
        ROW(InsertBullet, on_insert_bullet),
        ROW(InsertEmDash, on_insert_em_dash),
        ROW(InsertEnDash, on_insert_en_dash),
        ROW(InsertEllipsis, on_insert_ellipsis),
        ROW(InsertNbHyphen, on_insert_nb_hyphen),
        ROW(InsertCopyright, on_insert_copyright),
        ROW(InsertRegistered, on_insert_registered),
        ROW(InsertTrademark, on_insert_trademark),
        ROW(InsertLineBreak, on_insert_line_break),
        ROW(InsertThinSpace, on_insert_thin_space),
        ROW(InsertFixedSpace, on_insert_fixed_space),
        ROW(InsertEighthSpace, on_insert_eighth_space),
        ROW(InsertSoftHyphen, on_insert_soft_hyphen),
        ROW(InsertColumnBreak, on_insert_column_break),
        ROW(InsertFrameBreak, on_insert_frame_break),
        ROW(InsertPageBreak, on_insert_page_break),
        ROW(InsertPageNumber, on_insert_page_number),
        ROW(InsertNextPageNumber, on_insert_next_page_number),
        ROW(InsertPrevPageNumber, on_insert_prev_page_number),
        ROW(InsertPageCount, on_insert_page_count),
        ROW(InsertSectionMarker, on_insert_section_marker),
        ROW(InsertTitleVariable, on_insert_title_variable),
        ROW(InsertAuthorVariable, on_insert_author_variable),
        ROW(InsertFileNameVariable, on_insert_file_name_variable),
        ROW(InsertDateVariable, on_insert_date_variable),
        ROW(InsertRunningHeader, on_insert_running_header),
        TOAST_ROW(SpecialCharacters, on_special_characters, textcmd_glyphs_need_caret),
        ROW(Placeholder, on_placeholder),
        ROW(CreateOutlines, on_create_outlines),
        ROW(Unthread, on_unthread),
        ROW(Autoflow, on_autoflow),
        TOAST_ROW(StoryEditor, on_story_editor, textcmd_story_editor_refused),
        ROW(InsertLink, on_insert_link),
        TOAST_ROW(InsertAnchor, on_insert_anchor, click_into_text_first),
        TOAST_ROW(InsertCrossRef, on_insert_cross_ref, click_into_text_first),
        TOAST_ROW(InsertFootnote, on_insert_footnote, click_into_text_first),
        TOAST_ROW(EditFootnote, on_edit_footnote, click_into_text_first),
        TOAST_ROW(InsertIndexEntry, on_insert_index_entry, click_into_text_first),
        ROW(GenerateIndex, on_generate_index),
        ROW(InsertToc, on_insert_toc),
        TOAST_ROW(PasteIntoText, on_paste_into_text, textcmd_copy_object_first),
        TOAST_ROW(PictureInText, on_picture_in_text, click_into_text_first),
        TOAST_ROW(ReleaseObject, on_release_object, textcmd_release_refused),
        ROW(TextToTable, on_text_to_table),
        TOAST_ROW(ParaExtras, on_para_extras, click_into_text_first),
        ROW(AutoStyles, on_auto_styles),
    };
#undef ROW
#undef TOAST_ROW
#undef SHAPES_ROW
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (h.app.has_global<ui::ToastState>()) ui::dismiss_toast(h.app);
        run(row.call);
        EXPECT_TRUE(read().tabs.empty());
        EXPECT_FALSE(sheet.has_value());
        const std::string name = row.name;
        EXPECT_EQ(toast(), !row.toast.empty() ? row.toast
                           : row.shapes_toast ? "Select at least two shapes that overlap."
                           : name == "TextOnPath"
                               ? "Select a line or a shape first; the text then runs along its edge."
                           : name == "TextInShape"
                               ? "Select a closed shape first, such as a circle or a star."
                               : "");
        EXPECT_EQ(read().tool, Tool{});
    }
    act<quirel::ToolEllipse>(on_tool_ellipse);
    EXPECT_EQ(read().tool, shape_tool(ShapeTool::Ellipse));
    EXPECT_TRUE(read().tabs.empty());

    // The table and tab sheets' openers have guards of their own; Text Frame Options shows the Design tab.
    std::vector<std::string> openers;
    run([&](Editor& e, gui::Window&, EditorContext&) {
        auto services = std::make_shared<EditorServices>(*e.services);
        services->open_tabs_sheet_window = [&](Editor&, gui::Window&, EditorContext&) {
            openers.push_back("tabs");
        };
        services->open_table_sheet_window = [&](Editor&, std::optional<geometry::Rect>, gui::Window&,
                                                EditorContext&) { openers.push_back("table"); };
        services->open_table_options_window = [&](Editor&, gui::Window&, EditorContext&) {
            openers.push_back("table options");
        };
        e.services = services;
        e.panels_shown = false;
        e.inspector_tab = 1;
    });
    act<quirel::TabStops>(on_tab_stops);
    act<quirel::InsertTable>(on_insert_table);
    act<quirel::TableOptions>(on_table_options);
    EXPECT_EQ(openers, (std::vector<std::string>{"tabs", "table", "table options"}));
    act<quirel::TextFrameOptions>(on_text_frame_options);
    EXPECT_TRUE(read().panels_shown);
    EXPECT_EQ(read().inspector_tab, 0);
}

TEST_F(ObjectCommands, ArrangementEdgeCases) {
    // One object aligns against the page.
    open_items({box(1, 10, 10, 60, 60)});
    select({1});
    act<quirel::AlignRight>(on_align_right);
    EXPECT_NEAR(extent(1).x1, model::Setup{}.width, 1e-9);

    // Three objects wider than their span overlap.
    open_items({box(1, 0, 0, 100, 10), box(2, 20, 0, 120, 10), box(3, 40, 0, 140, 10)});
    select({1, 2, 3});
    act<quirel::DistributeH>(on_distribute_h);
    EXPECT_NEAR(extent(2).x0, 100 + (140 - 300) / 2.0, 1e-9);
    EXPECT_LT(extent(2).x0, extent(1).x1);

    // Send to back of two: the second selected ends at the very back.
    open_items({box(1, 0, 0, 1, 1), box(2, 0, 0, 1, 1), box(3, 0, 0, 1, 1)});
    select({3, 2});
    act<quirel::SendToBack>(on_send_to_back);
    EXPECT_EQ(page_items()[0].id, 2u);
    EXPECT_EQ(page_items()[1].id, 3u);
}

TEST_F(ObjectCommands, ForwardedCommandsKeepTheirLabelInTheLanguageTheyWereMadeIn) {
    const struct {
        std::function<void(Editor&, gui::Window&, EditorContext&)> call;
        std::string label;
    } cases[] = {
        {[](Editor& e, gui::Window& w, EditorContext& cx) { on_align_right(e, {}, w, cx); }, "Align"},
        {[](Editor& e, gui::Window& w, EditorContext& cx) { on_send_to_back(e, {}, w, cx); }, "Arrange"},
        {[](Editor& e, gui::Window& w, EditorContext& cx) { on_rotate_cw(e, {}, w, cx); }, "Turn"},
        {[](Editor& e, gui::Window& w, EditorContext& cx) { on_flip_horizontal(e, {}, w, cx); }, "Flip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        open_items({box(1, 10, 10, 60, 60), box(2, 20, 20, 40, 80)});
        select({2});
        run(c.call);
        ASSERT_EQ(steps(), 2u);
        texts::set_ui_language(texts::Language::German);
        EXPECT_EQ(read().current()->history().steps.back().label.text(), c.label);
        texts::set_ui_language(texts::Language::English);
    }
}

TEST_F(ObjectCommands, TwoQuarterTurnsClockwiseAreOneHalfTurn) {
    open_items({box(1, 10, 20, 60, 40), box(2, 100, 20, 130, 90)});
    select({1, 2});
    act<quirel::Rotate180>(on_rotate180);
    const geometry::Affine half1 = find_document_item(doc(), 1)->transform;
    const geometry::Affine half2 = find_document_item(doc(), 2)->transform;
    open_items({box(1, 10, 20, 60, 40), box(2, 100, 20, 130, 90)});
    select({1, 2});
    act<quirel::RotateCw>(on_rotate_cw);
    act<quirel::RotateCw>(on_rotate_cw);
    for (const auto& [id, half] : {std::pair{Id{1}, half1}, std::pair{Id{2}, half2}}) {
        const geometry::Affine t = find_document_item(doc(), id)->transform;
        for (const auto& [a, b] : {std::pair{t.a, half.a},
                                   {t.b, half.b},
                                   {t.c, half.c},
                                   {t.d, half.d},
                                   {t.e, half.e},
                                   {t.f, half.f}})
            EXPECT_NEAR(a, b, 1e-12);
    }
}

TEST_F(ObjectCommands, GroupTakesTheTopmostMembersPlaceAndUngroupRestoresTheMembers) {
    open_items({box(1, 0, 0, 10, 10), box(2, 5, 5, 20, 20), box(3, 30, 0, 40, 10)});
    select({1, 3});
    act<quirel::Group>(on_group);
    ASSERT_EQ(page_items().size(), 2u);
    EXPECT_EQ(page_items()[0].id, 2u);
    const Id group = page_items()[1].id;
    EXPECT_EQ(read().current()->history().selection, std::vector<Id>{group});
    EXPECT_EQ(page_items()[1].bounds, (model::Rect{0, 0, 40, 10}));
    EXPECT_EQ(read().current()->history().steps.back().label.text(), "Group");

    // The label stays in the language it was made in.
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(read().current()->history().steps.back().label.text(), "Group");
    texts::set_ui_language(texts::Language::English);

    act<quirel::Ungroup>(on_ungroup);
    ASSERT_EQ(page_items().size(), 3u);
    EXPECT_EQ(page_items()[1].id, 1u);
    EXPECT_EQ(page_items()[2].id, 3u);
    EXPECT_EQ(read().current()->history().selection, (std::vector<Id>{1, 3}));

    // Members of different lists do not group.
    const std::size_t before = steps();
    select({1, 13});
    act<quirel::Group>(on_group);
    EXPECT_EQ(steps(), before);
}

TEST_F(ObjectCommands, LockUnlockAndClearTransform) {
    model::Item turned = box(1, 0, 0, 40, 20);
    turned.transform = geometry::Affine{0, 1, -1, 0, 50, 0};  // a quarter turn
    open_items({turned, box(2, 0, 0, 1, 1)});
    select({1, 2});
    act<quirel::Lock>(on_lock);
    EXPECT_TRUE(find_document_item(doc(), 1)->locked);
    EXPECT_TRUE(read().current()->history().selection.empty());
    act<quirel::UnlockAll>(on_unlock_all);
    EXPECT_FALSE(find_document_item(doc(), 2)->locked);

    const model::Rect shown = extent(1);
    select({1});
    act<quirel::ClearTransform>(on_clear_transform);
    const model::Item& upright = *find_document_item(doc(), 1);
    EXPECT_TRUE(upright.transform.is_identity());
    EXPECT_NEAR((upright.bounds.x0 + upright.bounds.x1) / 2, (shown.x0 + shown.x1) / 2, 1e-9);
    EXPECT_NEAR((upright.bounds.y0 + upright.bounds.y1) / 2, (shown.y0 + shown.y1) / 2, 1e-9);
    EXPECT_NEAR(upright.bounds.x1 - upright.bounds.x0, 40, 1e-9);
    const std::size_t before = steps();
    act<quirel::ClearTransform>(on_clear_transform);
    EXPECT_EQ(steps(), before);
}

TEST_F(ObjectCommands, StepAndRepeatCountsMakeOneStep) {
    for (const auto& [count, copies] : {std::pair{0.0, 1u}, {2.5, 3u}, {1000.0, 500u}}) {
        SCOPED_TRACE(count);
        open_items({box(1, 0, 0, 10, 10)}, doc_format::Units::Centimetres);
        select({1});
        sheet.reset();
        act<quirel::StepRepeat>(on_step_repeat);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(width, 420);
        const sheets::NumbersSheet record = recorded_sheet();
        EXPECT_EQ(record.title, "Step and Repeat…");
        ASSERT_EQ(record.fields.size(), 3u);
        EXPECT_EQ(record.fields[1].label, "Across");
        EXPECT_NEAR(record.fields[1].value, 1.0, 1e-12);
        EXPECT_EQ(record.fields[1].unit, "cm");
        EXPECT_EQ(record.fields[1].decimals, 2);
        const std::size_t before = steps();
        const double values[] = {count, 1.0, 0.0};
        record.on_apply(values, h.window(), h.app);
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(page_items().size(), 1 + copies);
        EXPECT_NEAR(extent(page_items().back().id).x0, copies * 28.346456692913385, 1e-9);
    }
}

TEST_F(ObjectCommands, SlantOpensItsSheetAndAppliesLater) {
    open_items({box(1, 0, 0, 10, 10)});
    act<quirel::Shear>(on_shear);
    EXPECT_FALSE(sheet.has_value());  // nothing selected
    select({1});
    act<quirel::Shear>(on_shear);
    ASSERT_TRUE(sheet.has_value());
    const sheets::NumbersSheet record = recorded_sheet();
    EXPECT_EQ(record.title, "Slant…");
    ASSERT_EQ(record.fields.size(), 1u);
    EXPECT_EQ(record.fields[0].value, 10);
    const double values[] = {45.0};
    // As the sheet's own event: the slant waits until the event is over.
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        record.on_apply(values, w, cx.app());
        const auto& layout = e.current()->history().current_state().layout;
        EXPECT_NEAR(find_document_item(layout, 1)->transform.c, 0, 1e-12);
    });
    EXPECT_NEAR(find_document_item(doc(), 1)->transform.c, 1, 1e-12);
}

TEST_F(ObjectCommands, DuplicateAndDelete) {
    open_items({box(1, 0, 0, 10, 10), box(2, 20, 0, 30, 10), box(3, 40, 0, 50, 10)});
    select({1});
    act<quirel::Duplicate>(on_duplicate);
    ASSERT_EQ(page_items().size(), 4u);
    EXPECT_EQ(extent(page_items().back().id), (model::Rect{12, 12, 22, 22}));
    EXPECT_EQ(read().current()->history().selection, std::vector<Id>{page_items().back().id});
    act<quirel::Delete>(on_delete);
    EXPECT_EQ(page_items().size(), 3u);
    EXPECT_EQ(toast(), "");
    select({1, 2, 3});
    act<quirel::Delete>(on_delete);
    EXPECT_TRUE(page_items().empty());
    EXPECT_EQ(toast(), "Deleted 3 items.");
}

TEST_F(ObjectCommands, SelectAllSkipsLockedAndSelectsTextUpToATable) {
    model::Item locked = box(2, 0, 0, 1, 1);
    locked.locked = true;
    open_items({box(1, 0, 0, 1, 1), locked, box(3, 0, 0, 1, 1)});
    act<quirel::SelectAll>(on_select_all);
    EXPECT_EQ(read().current()->history().selection, (std::vector<Id>{3, 1}));
    act<quirel::Deselect>(on_deselect);
    EXPECT_TRUE(read().current()->history().selection.empty());

    // Story 30 ends "cdef"; a table after it is passed over.
    doc_format::DocumentState state = sample_state();
    const model::Table table = std::get<model::Table>(state.layout.stories.back()->blocks.front());
    model::find_story_mut(state.layout, 30)->blocks.push_back(table);
    open(std::move(state));
    tab().caret = TextCaret{std::nullopt, 30, {1, 2}, {1, 2}};
    act<quirel::SelectAll>(on_select_all);
    EXPECT_EQ(read().current()->caret->anchor, (model::TextPos{0, 0}));
    EXPECT_EQ(read().current()->caret->head, (model::TextPos{1, 4}));
}

TEST_F(ObjectCommands, ToolsAndEscape) {
    act<quirel::ToolScale>(on_tool_scale);
    act<quirel::ToolTransform>(on_tool_transform);
    EXPECT_EQ(read().tool, transform_tool(TransformMode::Scale));
    act<quirel::ToolSelect>(on_tool_select);
    act<quirel::ToolTransform>(on_tool_transform);
    EXPECT_EQ(read().tool, transform_tool(TransformMode::Turn));
    act<quirel::ToolEllipse>(on_tool_ellipse);
    act<quirel::ToolSelect>(on_tool_select);
    EXPECT_EQ(read().tool, (Tool{ToolKind::Selection, std::to_underlying(ShapeTool::Ellipse)}));
    EXPECT_EQ(read().last_shape, ShapeTool::Ellipse);

    open_items({box(1, 0, 0, 1, 1)});
    tab().caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
    act<quirel::ToolText>(on_tool_text);
    EXPECT_TRUE(read().current()->caret.has_value());
    act<quirel::ToolRect>(on_tool_rect);
    EXPECT_FALSE(read().current()->caret.has_value());

    select({1});
    act<quirel::CancelTool>(on_cancel_tool);
    EXPECT_TRUE(read().current()->history().selection.empty());
    EXPECT_EQ(read().tool, Tool{ToolKind::Selection});
}

TEST_F(ObjectCommands, EnterStartsTypingOnlyInATextFrame) {
    model::Item frame = box(1, 0, 0, 100, 50);
    model::TextFrame text;
    text.story = 30;
    frame.kind = text;
    open_items({frame, box(2, 0, 0, 1, 1)});
    select({2});
    act<quirel::FinishTool>(on_finish_tool);
    EXPECT_FALSE(read().current()->caret.has_value());
    select({1});
    act<quirel::FinishTool>(on_finish_tool);
    ASSERT_TRUE(read().current()->caret.has_value());
    EXPECT_EQ(read().current()->caret->story, 30u);
}

TEST_F(ObjectCommands, ShapesTakeTextAlongTheirEdgeOrInside) {
    const auto shaped = [](Id id, model::Shape geometry) {
        model::Item item = box(id, 0, 0, 50, 50);
        item.kind = geometry;
        return item;
    };
    model::Item locked = shaped(3, model::Rectangle{});
    locked.locked = true;
    model::Item inset = shaped(5, model::Ellipse{});
    inset.appearance.inset = model::Insets::all(2.0);
    open_items({shaped(1, model::Ellipse{}), shaped(2, model::Line{}), locked, shaped(4, model::Rectangle{}),
                inset});
    const auto frame_of = [&](Id id) {
        return std::get_if<model::TextFrame>(&find_document_item(doc(), id)->kind);
    };

    // Along the edge: an ellipse starts half way, a line is taken, a locked shape is refused.
    for (const auto& [id, start] : {std::pair{Id{1}, 0.5}, {Id{2}, 0.0}}) {
        select({id});
        act<quirel::TextOnPath>(on_text_on_path);
        ASSERT_NE(frame_of(id), nullptr);
        ASSERT_TRUE(frame_of(id)->path.has_value());
        EXPECT_EQ(frame_of(id)->path->start, start);
        EXPECT_EQ(read().current()->caret->story, frame_of(id)->story);
        EXPECT_EQ(read().current()->history().steps.back().label.text(), "Text Along a Shape");
        EXPECT_TRUE(read().reveal_caret) << "the next draw scrolls to the caret";
        run([](Editor& e, gui::Window&, EditorContext&) { e.reveal_caret = false; });
    }
    EXPECT_TRUE(std::holds_alternative<model::Line>(find_document_item(doc(), 2)->frame_shape.value()));
    select({3});
    const std::size_t before = steps();
    act<quirel::TextOnPath>(on_text_on_path);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(toast(), "Select a line or a shape first; the text then runs along its edge.");

    // Inside: a locked shape converts, with 6 pt insets unless it had its own; a line is refused.
    select({3});
    act<quirel::TextInShape>(on_text_in_shape);
    ASSERT_NE(frame_of(3), nullptr);
    EXPECT_FALSE(read().reveal_caret) << "text inside a shape leaves the view";
    EXPECT_FALSE(frame_of(3)->path.has_value());
    EXPECT_EQ(find_document_item(doc(), 3)->appearance.inset, model::Insets::all(6.0));
    select({5});
    act<quirel::TextInShape>(on_text_in_shape);
    EXPECT_EQ(find_document_item(doc(), 5)->appearance.inset, model::Insets::all(2.0));
    ASSERT_EQ(std::get<model::Para>(model::find_story(doc(), frame_of(5)->story)->blocks.at(0)).style,
              "body");
    open_items({shaped(2, model::Line{})});
    select({2});
    act<quirel::TextInShape>(on_text_in_shape);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(toast(), "Select a closed shape first, such as a circle or a star.");
}

}  // namespace
}  // namespace quirel_app::editor::testing
