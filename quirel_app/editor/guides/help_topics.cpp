#include "quirel_app/editor/guides/help_topics.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "quirel_app/editor/guides/help_actions.hpp"
#include "quirel_app/editor/guides/pictures/guide_pictures.hpp"
#include "quirel_app/editor/guides/tour_hint.hpp"
#include "quirel_app/editor/setters/help_topics.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

using texts::Catalogue;
using Text = std::string_view Catalogue::*;
using Setup = void (*)(Editor&, gui::Window&, EditorContext&);

// A demonstration's setup is its help topic's action, which needs no window.
template <void (*action)(Editor&, EditorContext&)>
void setup(Editor& editor, gui::Window&, EditorContext& cx) {
    action(editor, cx);
}

// A demonstration: the sample to open, the state to put the editor in, and the coach mark's target and
// texts, read when it runs.
struct ArticleDemo {
    std::string_view sample;
    Setup setup = nullptr;
    std::string_view target;
    texts::TextGetter title = nullptr;
    texts::TextGetter body = nullptr;
};

struct GuideRow {
    std::string_view id;
    Text section = nullptr;  // none for the first group
    std::string_view keywords;
    Text title;
    Text summary;
    Text paragraph;
    std::array<Text, 5> steps;  // four or five, the unused slot null
    Text tip;
    std::optional<ArticleDemo> demo;  // none opens the new-document sheet
};

// Any field of the catalogue; each is a member of its area's record.
template <auto field>
std::string_view text_of() {
    return texts::current_texts<Catalogue>().*field;
}

const GuideRow guide_rows[] = {
    {"start",
     nullptr,
     "new document size template setup bleed facing pages",
     &Catalogue::learn_start_title,
     &Catalogue::learn_start_summary,
     &Catalogue::learn_start_paragraph,
     {&Catalogue::learn_start_step_1, &Catalogue::learn_start_step_2, &Catalogue::learn_start_step_3,
      &Catalogue::learn_start_step_4, &Catalogue::learn_start_step_5},
     &Catalogue::learn_start_tip,
     std::nullopt},
    {"workspace",
     nullptr,
     "interface tools panel inspector zoom command palette advanced mode",
     &Catalogue::learn_workspace_title,
     &Catalogue::learn_workspace_summary,
     &Catalogue::learn_workspace_paragraph,
     {&Catalogue::learn_workspace_step_1, &Catalogue::learn_workspace_step_2,
      &Catalogue::learn_workspace_step_3, &Catalogue::learn_workspace_step_4,
      &Catalogue::learn_workspace_step_5},
     &Catalogue::learn_workspace_tip,
     ArticleDemo{"magazine", setup<setters::help_selection_tool>, "rail",
                 text_of<&Catalogue::learn_coach_tools_title>, text_of<&Catalogue::learn_coach_tools_body>}},
    {"frames",
     nullptr,
     "text frame picture frame place image photo graphics frame",
     &Catalogue::learn_frames_title,
     &Catalogue::learn_frames_summary,
     &Catalogue::learn_frames_paragraph,
     {&Catalogue::learn_frames_step_1, &Catalogue::learn_frames_step_2, &Catalogue::learn_frames_step_3,
      &Catalogue::learn_frames_step_4, &Catalogue::learn_frames_step_5},
     &Catalogue::learn_frames_tip,
     ArticleDemo{"flyer", setup<setters::help_text_tool>, "tool: text",
                 text_of<&Catalogue::learn_coach_text_title>, text_of<&Catalogue::learn_coach_text_body>}},
    {"export",
     nullptr,
     "save export pdf png jpeg share print",
     &Catalogue::learn_export_title,
     &Catalogue::learn_export_summary,
     &Catalogue::learn_export_paragraph,
     {&Catalogue::learn_export_step_1, &Catalogue::learn_export_step_2, &Catalogue::learn_export_step_3,
      &Catalogue::learn_export_step_4, nullptr},
     &Catalogue::learn_export_tip,
     ArticleDemo{"trifold", setup<setters::help_selection_tool>, "export",
                 text_of<&Catalogue::learn_coach_export_title>,
                 text_of<&Catalogue::learn_coach_export_body>}},
    {"styles",
     &Catalogue::learn_section_text,
     "paragraph style character style redefine heading body text font",
     &Catalogue::learn_styles_title,
     &Catalogue::learn_styles_summary,
     &Catalogue::learn_styles_paragraph,
     {&Catalogue::learn_styles_step_1, &Catalogue::learn_styles_step_2, &Catalogue::learn_styles_step_3,
      &Catalogue::learn_styles_step_4, &Catalogue::learn_styles_step_5},
     &Catalogue::learn_styles_tip,
     ArticleDemo{"magazine", setup<setters::help_styles_tab>, "inspector",
                 text_of<&Catalogue::learn_coach_styles_title>,
                 text_of<&Catalogue::learn_coach_styles_body>}},
    {"flow",
     &Catalogue::learn_section_text,
     "overset thread threading autoflow text flow red plus",
     &Catalogue::learn_flow_title,
     &Catalogue::learn_flow_summary,
     &Catalogue::learn_flow_paragraph,
     {&Catalogue::learn_flow_step_1, &Catalogue::learn_flow_step_2, &Catalogue::learn_flow_step_3,
      &Catalogue::learn_flow_step_4, &Catalogue::learn_flow_step_5},
     &Catalogue::learn_flow_tip,
     ArticleDemo{"newsletter", setup<setters::help_threads>, "canvas",
                 text_of<&Catalogue::learn_coach_flow_title>, text_of<&Catalogue::learn_coach_flow_body>}},
    {"tabs",
     &Catalogue::learn_section_text,
     "tab stops leader dots decimal tab price list menu",
     &Catalogue::learn_tabs_title,
     &Catalogue::learn_tabs_summary,
     &Catalogue::learn_tabs_paragraph,
     {&Catalogue::learn_tabs_step_1, &Catalogue::learn_tabs_step_2, &Catalogue::learn_tabs_step_3,
      &Catalogue::learn_tabs_step_4, &Catalogue::learn_tabs_step_5},
     &Catalogue::learn_tabs_tip,
     ArticleDemo{"menu", setup<setters::help_styles_tab>, "inspector",
                 text_of<&Catalogue::learn_coach_styles_title>, text_of<&Catalogue::learn_coach_tabs_body>}},
    {"pages",
     &Catalogue::learn_section_pages,
     "add page insert pages duplicate delete reorder go to page",
     &Catalogue::learn_pages_title,
     &Catalogue::learn_pages_summary,
     &Catalogue::learn_pages_paragraph,
     {&Catalogue::learn_pages_step_1, &Catalogue::learn_pages_step_2, &Catalogue::learn_pages_step_3,
      &Catalogue::learn_pages_step_4, nullptr},
     &Catalogue::learn_pages_tip,
     ArticleDemo{"newsletter", setup<setters::help_pages_tab>, "strip",
                 text_of<&Catalogue::learn_coach_pages_title>, text_of<&Catalogue::learn_coach_pages_body>}},
    {"templates",
     &Catalogue::learn_section_pages,
     "master page parent page page number folio running header",
     &Catalogue::learn_templates_title,
     &Catalogue::learn_templates_summary,
     &Catalogue::learn_templates_paragraph,
     {&Catalogue::learn_templates_step_1, &Catalogue::learn_templates_step_2,
      &Catalogue::learn_templates_step_3, &Catalogue::learn_templates_step_4,
      &Catalogue::learn_templates_step_5},
     &Catalogue::learn_templates_tip,
     ArticleDemo{"magazine", setup<setters::help_pages_tab>, "inspector",
                 text_of<&Catalogue::learn_coach_templates_title>,
                 text_of<&Catalogue::learn_coach_templates_body>}},
    {"pictures",
     &Catalogue::learn_section_pages,
     "crop fit picture frame text wrap direct selection resolution",
     &Catalogue::learn_pictures_title,
     &Catalogue::learn_pictures_summary,
     &Catalogue::learn_pictures_paragraph,
     {&Catalogue::learn_pictures_step_1, &Catalogue::learn_pictures_step_2, &Catalogue::learn_pictures_step_3,
      &Catalogue::learn_pictures_step_4, nullptr},
     &Catalogue::learn_pictures_tip,
     ArticleDemo{"trifold", setup<setters::help_frame_tool>, "tool: frame",
                 text_of<&Catalogue::learn_coach_pictures_title>,
                 text_of<&Catalogue::learn_coach_pictures_body>}},
    {"print",
     &Catalogue::learn_section_print,
     "bleed preflight pdf/x crop marks package print shop cmyk",
     &Catalogue::learn_print_title,
     &Catalogue::learn_print_summary,
     &Catalogue::learn_print_paragraph,
     {&Catalogue::learn_print_step_1, &Catalogue::learn_print_step_2, &Catalogue::learn_print_step_3,
      &Catalogue::learn_print_step_4, &Catalogue::learn_print_step_5},
     &Catalogue::learn_print_tip,
     ArticleDemo{"poster", setup<setters::help_selection_tool>, "export",
                 text_of<&Catalogue::learn_coach_print_title>, text_of<&Catalogue::learn_coach_print_body>}},
    {"merge",
     &Catalogue::learn_section_print,
     "data merge mail merge csv spreadsheet labels name cards",
     &Catalogue::learn_merge_title,
     &Catalogue::learn_merge_summary,
     &Catalogue::learn_merge_paragraph,
     {&Catalogue::learn_merge_step_1, &Catalogue::learn_merge_step_2, &Catalogue::learn_merge_step_3,
      &Catalogue::learn_merge_step_4, nullptr},
     &Catalogue::learn_merge_tip,
     ArticleDemo{"cards", setup<setters::help_text_tool>, "tool: text",
                 text_of<&Catalogue::learn_coach_text_title>, text_of<&Catalogue::learn_coach_text_body>}},
};

shell::ArticleBlock text_block(GuideBlockKind kind, std::string_view text) {
    return {static_cast<int>(kind), shell::SharedText(text)};
}

// Opens the sample, then puts the editor in the demonstrated state and points the coach mark at the
// target 350 ms later, with its texts in the language of that moment.
shell::WindowAction demonstration(const ArticleDemo& demo) {
    return std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
        [demo](gui::WindowId window, gui::App& app) {
            open_help_sample_topic(
                demo.sample,
                [demo](Editor& editor, gui::Window& w, EditorContext& cx) {
                    GuidedTask task{
                        std::string(demo.sample),
                        demo.setup,
                        {std::string(demo.target), std::string(demo.title()), std::string(demo.body())}};
                    start_task_hint(editor, task, w, cx);
                },
                window, app);
        });
}

shell::WindowAction new_document_demonstration() {
    return std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
        [](gui::WindowId, gui::App& app) { open_help_new_document(app); });
}

}  // namespace

std::vector<shell::Article> help_topics() {
    const auto& text = texts::current_texts<Catalogue>();
    std::vector<shell::Article> articles;
    articles.reserve(std::size(guide_rows));
    for (std::size_t i = 0; i < std::size(guide_rows); ++i) {
        const GuideRow& row = guide_rows[i];
        shell::Article article;
        article.blocks.push_back(text_block(GuideBlockKind::Paragraph, text.*row.paragraph));
        std::vector<shell::SharedText> steps;
        for (Text step : row.steps) {
            if (step != nullptr) steps.emplace_back(text.*step);
        }
        article.blocks.push_back({static_cast<int>(GuideBlockKind::Steps), std::move(steps)});
        article.blocks.push_back(text_block(GuideBlockKind::Note, text.*row.tip));
        article.id = row.id;
        article.title = text.*row.title;
        article.summary = text.*row.summary;
        article.keywords = row.keywords;
        if (row.section != nullptr) article.section = shell::SharedText(text.*row.section);
        article.picture = guide_picture(i);
        article.extra = row.demo ? demonstration(*row.demo) : new_document_demonstration();
        articles.push_back(std::move(article));
    }
    return articles;
}

shell::WindowAction show_me_action(const shell::Article& article) {
    return std::static_pointer_cast<const std::function<void(gui::WindowId, gui::App&)>>(article.extra);
}

}  // namespace quirel_app::editor
