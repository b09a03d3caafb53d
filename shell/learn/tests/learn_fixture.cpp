#include "shell/learn/tests/learn_fixture.hpp"

#include <gtest/gtest.h>

#include <array>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "shell/app_info.hpp"
#include "shell/article_text.hpp"
#include "shell/tests/app_environment.hpp"
#include "texts/catalogue.hpp"
#include "texts/language.hpp"
#include "ui/appearance.hpp"

namespace shell::learn::testing {
namespace {

using texts::Catalogue;
using Text = std::string_view Catalogue::*;

// The application's guide table: its ids, sections, keywords and catalogue texts.
struct Row {
    std::string_view id;
    Text section;
    std::string_view keywords;
    Text title, summary, paragraph;
    std::array<Text, 5> steps;
    Text tip;
};

#define GUIDE(name, section, keywords, s5)                                                              \
    Row {                                                                                               \
#name, section, keywords, &Catalogue::learn_##name##_title, &Catalogue::learn_##name##_summary, \
            &Catalogue::learn_##name##_paragraph,                                                       \
            {&Catalogue::learn_##name##_step_1, &Catalogue::learn_##name##_step_2,                      \
             &Catalogue::learn_##name##_step_3, &Catalogue::learn_##name##_step_4, s5 },                \
             &Catalogue::learn_##name##_tip                                                             \
    }

const Row rows[] = {
    GUIDE(start, nullptr, "new document size template setup bleed facing pages",
          &Catalogue::learn_start_step_5),
    GUIDE(workspace, nullptr, "interface tools panel inspector zoom command palette advanced mode",
          &Catalogue::learn_workspace_step_5),
    GUIDE(frames, nullptr, "text frame picture frame place image photo graphics frame",
          &Catalogue::learn_frames_step_5),
    GUIDE(export, nullptr, "save export pdf png jpeg share print", nullptr),
    GUIDE(styles, &Catalogue::learn_section_text,
          "paragraph style character style redefine heading body text font", &Catalogue::learn_styles_step_5),
    GUIDE(flow, &Catalogue::learn_section_text, "overset thread threading autoflow text flow red plus",
          &Catalogue::learn_flow_step_5),
    GUIDE(tabs, &Catalogue::learn_section_text, "tab stops leader dots decimal tab price list menu",
          &Catalogue::learn_tabs_step_5),
    GUIDE(pages, &Catalogue::learn_section_pages, "add page insert pages duplicate delete reorder go to page",
          nullptr),
    GUIDE(templates, &Catalogue::learn_section_pages,
          "master page parent page page number folio running header", &Catalogue::learn_templates_step_5),
    GUIDE(pictures, &Catalogue::learn_section_pages,
          "crop fit picture frame text wrap direct selection resolution", nullptr),
    GUIDE(print, &Catalogue::learn_section_print, "bleed preflight pdf/x crop marks package print shop cmyk",
          &Catalogue::learn_print_step_5),
    GUIDE(merge, &Catalogue::learn_section_print, "data merge mail merge csv spreadsheet labels name cards",
          nullptr),
};

#undef GUIDE

ArticleBlock text_block(GuideBlockKind kind, std::string_view text) {
    return {static_cast<int>(kind), SharedText(text)};
}

const auto* const environment = ::testing::AddGlobalTestEnvironment(new shell::testing::AppEnvironment);

}  // namespace

std::vector<Article> application_guides() {
    const auto& text = texts::current_texts<Catalogue>();
    std::vector<Article> guides;
    for (const Row& row : rows) {
        Article guide;
        guide.blocks.push_back(text_block(GuideBlockKind::Paragraph, text.*row.paragraph));
        std::vector<SharedText> steps;
        for (Text step : row.steps) {
            if (step != nullptr) steps.emplace_back(text.*step);
        }
        guide.blocks.push_back({static_cast<int>(GuideBlockKind::Steps), std::move(steps)});
        guide.blocks.push_back(text_block(GuideBlockKind::Note, text.*row.tip));
        guide.id = row.id;
        guide.title = text.*row.title;
        guide.summary = text.*row.summary;
        guide.keywords = row.keywords;
        if (row.section != nullptr) guide.section = SharedText(text.*row.section);
        guides.push_back(std::move(guide));
    }
    return guides;
}

std::vector<Article> GuideContent::articles() const {
    if (guides) {
        std::vector<Article> copies;
        for (const Article& guide : *guides) copies.push_back(clone_article(guide));
        return copies;
    }
    return application_guides();
}

LearnHarness::LearnHarness(bool embedded, float width, std::optional<std::filesystem::path> learned_file,
                           gui::Size size) {
    kit = std::make_unique<gui_kit::testing::KitHarness>(
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            if (!ready) return gui::empty();
            return gui::div().size_full().child(gui::AnyView(panel).into_element()).into_element();
        },
        size);
    ui::install_theme(app());
    install_app_host(app(), host);
    panel = app().new_entity<LearnPanel>([&](gui::Context<LearnPanel>& cx) {
        LearnPanel made(cx, LearnedGuides(std::move(learned_file)));
        made.embedded = embedded;
        made.available_width = width;
        return made;
    });
    ready = true;
    kit->redraw();
}

LearnHarness::~LearnHarness() {
    texts::set_ui_language(texts::Language::English);
}

void LearnHarness::set_width(float width) {
    change([width](LearnPanel& p, gui::Context<LearnPanel>&) { p.available_width = width; });
}

void LearnHarness::set_search(std::string text) {
    (void)state().search_input.update(app(),
                                      [&](gui_kit::InputState& input, gui::Context<gui_kit::InputState>&) {
                                          input.set_text(std::move(text));
                                      });
    change([](LearnPanel&, gui::Context<LearnPanel>&) {});
}

void LearnHarness::open(std::string id) {
    change([&](LearnPanel& p, gui::Context<LearnPanel>& cx) { open_guide(p, id, cx); });
}

}  // namespace shell::learn::testing
