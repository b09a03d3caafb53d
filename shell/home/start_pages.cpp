#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/icons.hpp"
#include "shell/card_picture.hpp"
#include "shell/home/home_layout.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/home/home_sections.hpp"
#include "shell/samples.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/components/empty.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {
namespace {

constexpr float sample_gap = 20;

// Once per sample for the life of the view; a sample without a picture keeps its empty entry.
std::shared_ptr<const gui::Image> sample_picture(StartScreen& screen, const SampleEntry& sample) {
    const std::string id = sample.id.str();
    if (const auto it = screen.sample_pictures.find(id); it != screen.sample_pictures.end())
        return it->second;
    std::shared_ptr<const gui::Image> picture;
    if (!sample.preview.empty()) {
        picture = decode_picture(sample.preview);
    } else if (auto thumbnail = sample_thumbnail(sample.package)) {
        picture = decode_picture(*thumbnail);
    }
    screen.sample_pictures.emplace(id, picture);
    return picture;
}

gui::AnyElement sample_card(const HomeFrame& frame, const SampleEntry& sample, float picture_height) {
    const ui::UiPalette& palette = frame.palette;
    const auto picture = sample_picture(frame.screen, sample);
    auto area = gui::div()
                    .w(gui::percent(100))
                    .h(gui::px(picture_height))
                    .flex_none()
                    .flex()
                    .items_center()
                    .justify_center()
                    .overflow_hidden()
                    .corner_radii({12, 12, 0, 0})
                    .relative()
                    .child(fill_layer(sample.framed ? palette.neutral_2 : palette.subtle, {12, 12, 0, 0}));
    if (sample.framed) std::move(area).p(gui::px(14));
    if (picture) {
        std::move(area).child(gui::img(picture)
                                  .size(gui::percent(100), gui::percent(100))
                                  .fit(sample.framed ? gui::ObjectFit::Contain : gui::ObjectFit::Cover));
    } else {
        std::move(area).child(icon_tile(frame.accent, "icons/package.svg", 48, 24, palette));
    }
    auto text = gui::div()
                    .flex()
                    .flex_col()
                    .grow(1)
                    .shrink(1)
                    .gap(gui::px(4))
                    .padding({gui::px(12), gui::px(14), gui::px(14), gui::px(14)})
                    .child(ui::apply_text_preset(gui::div(), ui::text_14_19_600)
                               .text_color(palette.text)
                               .child_text(sample.title.str()))
                    .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                               .grow(1)
                               .text_color(palette.muted)
                               .child_text(sample.description.str()));
    if (!sample.facts.empty()) {
        std::move(text).child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                                  .padding({gui::px(4), gui::px(0), gui::px(0), gui::px(0)})
                                  .text_color(palette.faint)
                                  .child_text(sample.facts.str()));
    }
    auto card = focusable(gui::div(), gui::ElementId("sample-" + sample.id.str()), gui::Role::Button,
                          sample.title.str(), palette, frame.window, frame.cx.app())
                    .description(sample.description.str())
                    .flex()
                    .flex_col()
                    .min_w(gui::px(0))
                    .rounded(12)
                    .bg(palette.card)
                    .shadow(card_shadows(palette.dark))
                    .hover(gui::style().shadow(card_hover_shadows(palette.dark)))
                    .child(std::move(area))
                    .child(std::move(text));
    return activatable(std::move(card), [sample](gui::Window& window,
                                                 gui::App& app) { copy_sample(sample, window.id(), app); })
        .into_element();
}

}  // namespace

gui::AnyElement templates_page(const HomeFrame& frame, const std::vector<StartCard>& templates) {
    const auto& texts = texts::HomeCatalogue::current();
    auto page = gui::div().flex().flex_col().margin({gui::px(24), gui::px(0), gui::px(0), gui::px(0)});
    if (templates.empty()) {
        std::move(page).child(ui::components::empty::EmptyState{
            .id = gui::ElementId("templates-empty"),
            .title = std::string(texts.nav_templates),
            .body = std::string(texts.templates_empty),
            .icon = gui_kit::icon_index("icons/layout-template.svg").value_or(0)});
    }
    auto grid = card_grid(grid_columns(template_columns, frame.content_width), 12).id("start-templates");
    for (const StartCard& item : templates) {
        std::move(grid).child(
            list_card({item.id.str(), item.title.str(), item.detail.str(), item.icon, item.action}, "",
                      frame.palette, frame.window, frame.cx.app()));
    }
    return std::move(page).child(std::move(grid)).into_element();
}

gui::AnyElement samples_page(const HomeFrame& frame, const std::vector<SampleEntry>& samples) {
    const int columns = grid_columns(sample_columns, frame.content_width);
    const float picture_height = cell_width(frame.content_width, columns, sample_gap) / 1.6f;
    auto grid = card_grid(columns, sample_gap)
                    .id("start-samples")
                    .margin({gui::px(24), gui::px(0), gui::px(0), gui::px(0)});
    for (const SampleEntry& sample : samples)
        std::move(grid).child(sample_card(frame, sample, picture_height));
    return std::move(grid).into_element();
}

}  // namespace shell::home::view
