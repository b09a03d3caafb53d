#include "quirel_app/editor/window/app_menus.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "gui/key_bindings.hpp"
#include "gui_kit/app_menus.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "shell/ai/session.hpp"
#include "shell/app_info.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_actions.hpp"
#include "texts/ai_connect_texts.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/appearance.hpp"

namespace quirel_app::editor::window {

namespace {

using gui_kit::Menu;
using gui_kit::MenuItem;

template <typename A>
MenuItem item(std::string_view label, bool checked = false) {
    return MenuItem::action_item(std::string(label), gui::BoxedAction::of(A{}), checked);
}

MenuItem separator() {
    return MenuItem::separator();
}

MenuItem submenu(std::string_view title, std::vector<MenuItem> items) {
    return MenuItem::submenu_item(Menu{std::string(title), std::move(items)});
}

std::string with_app(std::string_view text) {
    return texts::fill_placeholders(text, {{"app", shell::app().display_name}});
}

Menu application_menu(const texts::ShellCatalogue& s) {
    return {std::string(shell::app().display_name),
            {item<shell::About>(with_app(s.appmenu_about)), item<shell::OpenSettings>(s.appmenu_settings),
             item<shell::CheckForUpdates>(s.appmenu_check_updates),
             item<shell::ContactSupport>(s.appmenu_contact_support), separator(),
             item<shell::Hide>(with_app(s.appmenu_hide_app)), separator(),
             item<shell::Quit>(with_app(s.appmenu_quit_app))}};
}

Menu file_menu(const texts::Catalogue& t) {
    return {std::string(t.shell.appmenu_file),
            {item<quirel::NewDocument>(t.win_menu_new_document),
             item<quirel::ShowStart>(t.win_menu_show_start),
             item<quirel::Open>(t.win_menu_open),
             separator(),
             item<shell::CloseDocument>(t.shell.appmenu_close),
             item<quirel::Save>(t.win_menu_save),
             item<quirel::SaveAs>(t.win_menu_save_as),
             item<quirel::SaveCopy>(t.win_menu_save_copy),
             item<quirel::Revert>(t.win_menu_revert),
             separator(),
             item<quirel::Place>(t.win_menu_place),
             separator(),
             item<quirel::Export>(t.win_export),
             item<quirel::ExportPdfHome>(t.win_menu_pdf_home),
             item<quirel::ExportPdf>(t.win_menu_pdf_print_shop),
             item<quirel::Print>(t.win_menu_print),
             separator(),
             item<quirel::DocumentSetup>(t.win_menu_document_setup),
             item<quirel::FileInfo>(t.win_menu_file_info),
             item<quirel::Package>(t.win_menu_package),
             item<quirel::DataMerge>(t.win_menu_data_merge),
             item<quirel::ExportBook>(t.win_menu_export_book)}};
}

Menu edit_menu(const texts::Catalogue& t) {
    return {
        std::string(t.win_menu_edit),
        {item<quirel::Undo>(t.win_undo), item<quirel::Redo>(t.win_redo), separator(),
         item<quirel::Cut>(t.canvas_menu_cut), item<quirel::Copy>(t.canvas_menu_copy),
         item<quirel::Paste>(t.canvas_menu_paste), item<quirel::PasteInPlace>(t.win_menu_paste_in_place),
         item<quirel::PasteIntoText>(t.win_menu_paste_into_text),
         item<quirel::Duplicate>(t.canvas_menu_duplicate), item<quirel::StepRepeat>(t.objcmd_step_title),
         item<quirel::Delete>(t.canvas_menu_delete), separator(),
         item<quirel::SelectAll>(t.win_menu_select_all), item<quirel::Deselect>(t.win_menu_select_nothing),
         separator(), item<quirel::FindChange>(t.win_menu_find_change),
         item<quirel::CheckSpelling>(t.win_menu_check_spelling),
         item<quirel::CommandPalette>(t.win_find_command)}};
}

Menu pages_menu(const texts::Catalogue& t) {
    return {std::string(t.win_tab_pages),
            {item<quirel::AddPage>(t.win_menu_add_page), item<quirel::InsertPages>(t.win_menu_insert_pages),
             item<quirel::DuplicatePage>(t.win_menu_duplicate_page),
             item<quirel::DeletePage>(t.win_menu_delete_page), separator(),
             item<quirel::FirstPage>(t.win_menu_first_page), item<quirel::PrevPage>(t.win_menu_previous_page),
             item<quirel::NextPage>(t.win_menu_next_page), item<quirel::LastPage>(t.win_menu_last_page),
             item<quirel::GoToPage>(t.win_menu_go_to_page), separator(),
             item<quirel::NewMaster>(t.win_menu_new_template), item<quirel::BackToPages>(t.win_back_to_pages),
             item<quirel::ApplyTemplate>(t.win_menu_apply_template),
             item<quirel::OverrideTemplate>(t.canvas_menu_override_template),
             item<quirel::Sections>(t.win_menu_page_numbering), separator(),
             item<quirel::Autoflow>(t.win_menu_autoflow), item<quirel::Unthread>(t.win_menu_unthread)}};
}

Menu object_menu(const texts::Catalogue& t) {
    return {
        std::string(t.win_menu_object),
        {item<quirel::Group>(t.canvas_menu_group), item<quirel::Ungroup>(t.canvas_menu_ungroup),
         submenu(t.win_menu_combine_shapes, {item<quirel::ShapesUnite>(t.win_menu_join),
                                             item<quirel::ShapesMinusFront>(t.win_menu_minus_front),
                                             item<quirel::ShapesIntersect>(t.win_menu_intersect),
                                             item<quirel::ShapesExclude>(t.win_menu_exclude),
                                             item<quirel::ShapesMinusBack>(t.win_menu_minus_back)}),
         item<quirel::CreateOutlines>(t.win_menu_create_outlines),
         item<quirel::ReleaseObject>(t.win_menu_release_object),
         item<quirel::AddToLibrary>(t.win_menu_add_to_library), item<quirel::OpenLibrary>(t.win_menu_library),
         submenu(t.win_menu_arrange, {item<quirel::BringToFront>(t.canvas_menu_bring_to_front),
                                      item<quirel::BringForward>(t.win_menu_bring_forward),
                                      item<quirel::SendBackward>(t.win_menu_send_backward),
                                      item<quirel::SendToBack>(t.canvas_menu_send_to_back)}),
         submenu(t.win_menu_align, {item<quirel::AlignLeft>(t.win_menu_align_left),
                                    item<quirel::AlignHCenter>(t.win_menu_align_hcenter),
                                    item<quirel::AlignRight>(t.win_menu_align_right),
                                    item<quirel::AlignTop>(t.win_menu_align_top),
                                    item<quirel::AlignVCenter>(t.win_menu_align_vcenter),
                                    item<quirel::AlignBottom>(t.win_menu_align_bottom), separator(),
                                    item<quirel::DistributeH>(t.win_menu_distribute_h),
                                    item<quirel::DistributeV>(t.win_menu_distribute_v)}),
         submenu(
             t.win_menu_turn_flip,
             {item<quirel::RotateCw>(t.win_menu_rotate_cw), item<quirel::RotateCcw>(t.win_menu_rotate_ccw),
              item<quirel::Rotate180>(t.win_menu_rotate_180), item<quirel::FlipHorizontal>(t.win_menu_flip_h),
              item<quirel::FlipVertical>(t.win_menu_flip_v), item<quirel::Shear>(t.objcmd_slant_title),
              item<quirel::ClearTransform>(t.win_menu_straighten)}),
         separator(), item<quirel::TextFrameOptions>(t.canvas_menu_text_frame_options),
         submenu(t.win_menu_picture_fit, {item<quirel::FitFill>(t.canvas_menu_fill_frame),
                                          item<quirel::FitContent>(t.win_menu_fit_content),
                                          item<quirel::FitFrame>(t.win_menu_fit_frame),
                                          item<quirel::CenterContent>(t.win_menu_center_content)}),
         separator(), item<quirel::Lock>(t.canvas_menu_lock),
         item<quirel::UnlockAll>(t.canvas_menu_unlock_all)}};
}

Menu text_menu(const texts::Catalogue& t) {
    return {
        std::string(t.win_menu_text),
        {item<quirel::Bold>(t.win_menu_bold),
         item<quirel::Italic>(t.win_menu_italic),
         item<quirel::Underline>(t.win_menu_underline),
         submenu(t.win_menu_change_case, {item<quirel::ChangeCase>(t.win_menu_case_upper),
                                          item<quirel::CaseLower>(t.win_menu_case_lower),
                                          item<quirel::CaseTitle>(t.win_menu_case_title),
                                          item<quirel::CaseSentence>(t.win_menu_case_sentence)}),
         separator(),
         item<quirel::InsertTable>(t.win_menu_insert_table),
         item<quirel::InsertToc>(t.win_menu_insert_toc),
         item<quirel::TableOptions>(t.win_menu_table_options),
         item<quirel::TextToTable>(t.win_menu_text_to_table),
         item<quirel::TextInShape>(t.objcmd_undo_text_in_shape),
         item<quirel::TextOnPath>(t.objcmd_undo_text_on_path),
         item<quirel::TabStops>(t.win_menu_tab_stops),
         item<quirel::ParaExtras>(t.win_menu_para_extras),
         item<quirel::AutoStyles>(t.win_menu_auto_styles),
         item<quirel::StoryEditor>(t.win_menu_story_editor),
         item<quirel::InsertLink>(t.win_menu_link),
         item<quirel::SpecialCharacters>(t.win_menu_special_characters),
         item<quirel::InsertAnchor>(t.win_menu_insert_anchor),
         item<quirel::InsertIndexEntry>(t.win_menu_index_entry),
         item<quirel::GenerateIndex>(t.win_menu_generate_index),
         item<quirel::InsertCrossRef>(t.win_menu_insert_cross_ref),
         item<quirel::InsertFootnote>(t.win_menu_insert_footnote),
         item<quirel::EditFootnote>(t.win_menu_edit_footnote),
         item<quirel::PictureInText>(t.win_menu_picture_in_text),
         submenu(t.win_menu_page_number, {item<quirel::InsertPageNumber>(t.win_menu_this_page_number),
                                          item<quirel::InsertPageCount>(t.win_menu_page_count),
                                          item<quirel::InsertNextPageNumber>(t.win_menu_next_page_number),
                                          item<quirel::InsertPrevPageNumber>(t.win_menu_prev_page_number)}),
         submenu(t.win_menu_variables, {item<quirel::InsertTitleVariable>(t.win_menu_document_title),
                                        item<quirel::InsertAuthorVariable>(t.win_menu_author),
                                        item<quirel::InsertFileNameVariable>(t.win_menu_file_name),
                                        item<quirel::InsertDateVariable>(t.win_menu_today),
                                        item<quirel::InsertRunningHeader>(t.win_menu_running_head),
                                        item<quirel::InsertSectionMarker>(t.win_menu_section_marker)}),
         submenu(t.win_menu_break, {item<quirel::InsertLineBreak>(t.win_menu_new_line),
                                    item<quirel::InsertColumnBreak>(t.win_menu_next_column),
                                    item<quirel::InsertFrameBreak>(t.win_menu_next_frame),
                                    item<quirel::InsertPageBreak>(t.win_menu_break_next_page)}),
         submenu(
             t.win_menu_insert_character,
             {item<quirel::InsertEmDash>(t.win_menu_em_dash), item<quirel::InsertEnDash>(t.win_menu_en_dash),
              item<quirel::InsertEllipsis>(t.win_menu_ellipsis),
              item<quirel::InsertCopyright>(t.win_menu_copyright),
              item<quirel::InsertRegistered>(t.win_menu_registered),
              item<quirel::InsertTrademark>(t.win_menu_trademark),
              item<quirel::InsertBullet>(t.win_menu_bullet), item<quirel::InsertNbsp>(t.win_menu_nbsp),
              item<quirel::InsertThinSpace>(t.win_menu_thin_space),
              item<quirel::InsertEighthSpace>(t.win_menu_hair_space),
              item<quirel::InsertFixedSpace>(t.win_menu_fixed_space),
              item<quirel::InsertNbHyphen>(t.win_menu_nb_hyphen),
              item<quirel::InsertSoftHyphen>(t.win_menu_soft_hyphen)}),
         separator(),
         item<quirel::Placeholder>(t.win_menu_placeholder)}};
}

MenuItem appearance_item(std::string_view label, std::uint8_t value, std::uint8_t choice) {
    return MenuItem::action_item(std::string(label), gui::BoxedAction::of(shell::SetAppearance{value}),
                                 choice == value);
}

Menu view_menu(const texts::Catalogue& t, const shell::Preferences& p, std::uint8_t appearance,
               gui::App& app) {
    const texts::ShellCatalogue& s = t.shell;
    Menu menu{std::string(s.appmenu_view),
              {item<quirel::ZoomIn>(t.win_menu_zoom_in),
               item<quirel::ZoomOut>(t.win_menu_zoom_out),
               item<quirel::FitPage>(t.win_menu_fit_page),
               item<quirel::FitSpread>(t.win_menu_fit_spread),
               item<quirel::ActualSize>(t.win_menu_actual_size),
               separator(),
               item<quirel::TogglePreview>(t.win_menu_preview),
               item<quirel::ToggleRulers>(t.win_menu_rulers, p.rulers),
               item<quirel::ToggleGuides>(t.win_menu_guides, p.guides),
               item<quirel::ToggleFrameEdges>(t.win_menu_frame_edges, p.frame_edges),
               item<quirel::ToggleBaselineGrid>(t.win_menu_baseline_grid, p.baseline_grid),
               item<quirel::GridOptions>(t.win_menu_grid_options),
               item<quirel::InkPlates>(t.win_menu_ink_plates),
               item<quirel::ToggleHiddenChars>(t.win_menu_hidden_chars, p.hidden_chars),
               item<quirel::ToggleThreads>(t.win_menu_threads, p.threads),
               item<quirel::ToggleSnap>(t.win_menu_snap, p.snap),
               item<quirel::ToggleSpelling>(t.win_menu_spelling, p.spelling),
               item<quirel::ClearGuides>(t.win_menu_clear_guides),
               separator(),
               item<quirel::ToggleMode>(t.win_menu_advanced_mode, p.advanced),
               item<quirel::TogglePanels>(t.win_menu_toggle_panels),
               item<quirel::ShowShortcuts>(t.win_menu_shortcuts),
               separator(),
               submenu(s.appmenu_appearance, {appearance_item(s.colour_scheme_system, 0, appearance),
                                              appearance_item(s.colour_scheme_light, 1, appearance),
                                              appearance_item(s.colour_scheme_dark, 2, appearance)})}};
    if (shell::ai::ai_session_exists(app)) {
        const auto& ai = texts::current_texts<texts::AiConnectTexts>();
        menu.items.push_back(separator());
        menu.items.push_back(submenu(
            ai.ai_connect_title,
            {item<shell::ToggleAiConnect>(shell::ai::ai_connect_is_on(app) ? ai.turn_off_ai_connect_item
                                                                           : ai.turn_on_for_session),
             item<shell::AiConnectSettings>(ai.ai_connect_settings_item)}));
    }
    return menu;
}

Menu window_menu(const texts::ShellCatalogue& s) {
    return {
        std::string(s.appmenu_window),
        {item<shell::Minimize>(s.appmenu_minimize), item<shell::ZoomWindow>(s.appmenu_zoom), separator()}};
}

std::uint8_t appearance_choice(gui::App& app) {
    return app.has_global<ui::AppearanceChoice>() ? app.global<ui::AppearanceChoice>().value : 0;
}

}  // namespace

std::vector<gui_kit::Menu> build_app_menus(gui::App& app) {
    const auto& t = texts::current_texts<texts::Catalogue>();
    const shell::Preferences preferences = shell::current_settings(app);
    std::vector<Menu> menus;
    menus.push_back(application_menu(t.shell));
    menus.push_back(file_menu(t));
    menus.push_back(edit_menu(t));
    menus.push_back(pages_menu(t));
    menus.push_back(object_menu(t));
    menus.push_back(text_menu(t));
    menus.push_back(view_menu(t, preferences, appearance_choice(app), app));
    menus.push_back(window_menu(t.shell));
    return menus;
}

void install_app_menus(gui::App& app) {
    std::vector<Menu> menus = build_app_menus(app);
    if (!app.has_global<gui::Keymap>()) app.set_global(gui::Keymap{});
    // Menus mirror a platform bar, so the Window menu keeps its closing separator.
    gui_kit::set_menus(app, std::move(menus), app.global<gui::Keymap>(), gui_kit::TrailingSeparator::Keep);
}

}  // namespace quirel_app::editor::window
