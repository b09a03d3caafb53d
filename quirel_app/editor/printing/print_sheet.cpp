#include "quirel_app/editor/printing/print_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/regular_file.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/theme.hpp"
#include "pdf_engine/page_pictures.hpp"
#include "quirel_app/editor/printing/print_options.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "shell/card_picture.hpp"
#include "texts/areas/pages.hpp"
#include "texts/lookup.hpp"
#include "ui/components/segmented.hpp"

namespace quirel_app::editor::printing {
namespace {

constexpr std::size_t preview_pages = 3;
constexpr std::uint32_t preview_dpi = 18;
constexpr float preview_height = 120;
// A copy the sheet previews is our own export; anything larger is not worth the wait.
constexpr std::uint64_t preview_read_limit = 512ull << 20;
constexpr int max_copies = 999;

std::size_t default_destination(const std::vector<platform::PrintDestination>& destinations) {
    const auto found = std::ranges::find_if(destinations, [](const auto& d) { return d.is_default; });
    return found == destinations.end() ? 0 : static_cast<std::size_t>(found - destinations.begin());
}

std::string destination_label(const platform::PrintDestination& destination) {
    return destination.instance.empty() ? destination.name : destination.name + "/" + destination.instance;
}

std::string_view paper_label(std::size_t index, const texts::PagesTexts& text) {
    switch (index) {
        case 0:
            return "A4";
        case 1:
            return "A3";
        case 2:
            return "A5";
        case 3:
            return text.pages_print_letter;
        default:
            return text.pages_print_legal;
    }
}

// Renders the pages chosen now, unless they are already shown or on their way; a preview that comes back
// after the choice moved on is dropped.
void follow_chosen_pages(PrintSheet& sheet, gui::Context<PrintSheet>& cx) {
    const PreviewPages wanted = chosen_pages(sheet);
    if (sheet.engine == nullptr || sheet.preview_asked == wanted) return;
    sheet.preview_asked = wanted;
    auto job = cx.app().background_spawn([copy = sheet.content.copy, engine = sheet.engine, wanted] {
        return print_preview_job(copy, *engine, wanted);
    });
    tasks::start_task(cx.app(), cx.weak_entity(), std::nullopt, std::move(job), tasks::EveryOutcome{},
                      [](PrintSheet& s, PrintPreview preview, gui::Window*, gui::Context<PrintSheet>& cx) {
                          if (s.preview_asked != preview.shown) return;
                          // The copy's first preview, of all its pages, sets the paper and the range's end.
                          const bool first = !s.preview.page_count && preview.shown == PreviewPages{};
                          if (first && preview.first_page_size) {
                              s.paper = paper_for_page(preview.first_page_size->first,
                                                       preview.first_page_size->second);
                              if (preview.first_page_size->first > preview.first_page_size->second)
                                  s.orientation = platform::PrintOrientation::Landscape;
                          }
                          if (first && preview.page_count) s.to = static_cast<double>(*preview.page_count);
                          s.preview = std::move(preview);
                          cx.notify();
                      });
}

template <typename F>
void change_sheet(const gui::WeakEntity<PrintSheet>& sheet, gui::App& app, F&& change) {
    (void)sheet.update(app, [&](PrintSheet& s, gui::Context<PrintSheet>& cx) {
        change(s);
        follow_chosen_pages(s, cx);
        cx.notify();
    });
}

gui::AnyElement number_field(std::string id, double value, const gui::WeakEntity<PrintSheet>& sheet,
                             double PrintSheet::*field) {
    widgets::NumField number;
    number.id = std::move(id);
    number.value = value;
    number.on_change = [sheet, field](double v, gui::Window&, gui::App& app) {
        change_sheet(sheet, app, [&](PrintSheet& s) { s.*field = std::clamp(std::round(v), 1.0, 1e9); });
    };
    return std::move(number).into_element();
}

gui::AnyElement segments(std::string id, std::vector<std::string_view> labels, std::size_t selected,
                         std::function<void(PrintSheet&, std::size_t)> choose,
                         const gui::WeakEntity<PrintSheet>& sheet) {
    std::vector<ui::components::segmented::Segment> shown;
    for (std::string_view label : labels) shown.push_back({.label = std::string(label)});
    ui::components::segmented::SegmentedControl control{
        .segments = std::move(shown),
        .id = gui::ElementId(std::move(id)),
        .selected = selected,
        .on_change = std::make_shared<const ui::components::segmented::OnChange>(
            [sheet, choose = std::move(choose)](std::size_t index, gui::Window&, gui::App& app) {
                change_sheet(sheet, app, [&](PrintSheet& s) { choose(s, index); });
            }),
        .full_width = true};
    return std::move(control).into_element();
}

gui::AnyElement preview_row(const PrintPreview& preview) {
    auto row = gui::div()
                   .id(gui::ElementId("print-preview"))
                   .flex_row()
                   .gap(gui::px(8))
                   .justify(gui::Justify::Center);
    for (const auto& page : preview.pages) {
        if (!page || page->height <= 0) continue;
        const float width =
            preview_height * static_cast<float>(page->width) / static_cast<float>(page->height);
        std::move(row).child(gui::img(page).size(gui::px(width), gui::px(preview_height)));
    }
    return std::move(row).into_element();
}

}  // namespace

PrintChoices print_choices(const PrintSheet& sheet) {
    PrintChoices choices;
    if (sheet.destination < sheet.content.destinations.size())
        choices.destination = sheet.content.destinations[sheet.destination];
    choices.options.copies = static_cast<int>(std::clamp(std::round(sheet.copies), 1.0, double(max_copies)));
    if (!sheet.all_pages)
        choices.options.page_ranges = page_ranges_text(sheet.from, sheet.to, sheet.preview.page_count);
    const auto papers = paper_choices();
    choices.options.media = std::string(papers[std::min(sheet.paper, papers.size() - 1)].media);
    choices.options.orientation = sheet.orientation;
    return choices;
}

PreviewPages chosen_pages(const PrintSheet& sheet) {
    if (sheet.all_pages) return {};
    const double from = std::max(std::min(sheet.from, sheet.to), 1.0);
    const double to = std::max(std::max(sheet.from, sheet.to), 1.0);
    return {static_cast<std::size_t>(from) - 1, static_cast<std::size_t>(to) - 1};
}

PrintPreview print_preview_job(const std::filesystem::path& copy, pdf_engine::Engine& engine,
                               PreviewPages pages) {
    PrintPreview preview;
    preview.shown = pages;
    if (engine.start()) return preview;
    auto bytes = base::read_file_bounded<char>(copy, preview_read_limit);
    if (!bytes) return preview;
    auto opened = pdf_engine::open_pdf_document(engine, std::string(bytes->begin(), bytes->end()));
    if (!opened) return preview;
    preview.page_count = opened->page_sizes.size();
    if (!opened->page_sizes.empty())
        preview.first_page_size = {opened->page_sizes.front().first, opened->page_sizes.front().second};
    pdf_engine::PagePicturesRequest request;
    const std::size_t end =
        std::min({pages.first + preview_pages, pages.last.value_or(pages.first + preview_pages - 1) + 1,
                  opened->page_sizes.size()});
    for (std::size_t page = pages.first; page < end; ++page) {
        request.pages.push_back(static_cast<std::uint32_t>(page));
        request.files.push_back(copy.parent_path() / ("preview-" + std::to_string(page + 1) + ".png"));
    }
    request.dpi = preview_dpi;
    request.document = opened->document_id;
    const std::vector<std::filesystem::path> files = request.files;
    auto rendered = pdf_engine::export_page_pictures(engine, std::move(request));
    (void)pdf_engine::submit_close_pdf_document(engine, opened->document_id);
    if (!rendered) return preview;
    for (const auto& file : files) {
        auto picture = base::read_file_bounded<std::uint8_t>(file, preview_read_limit);
        if (!picture) continue;
        if (auto image = shell::decode_picture(*picture)) preview.pages.push_back(std::move(image));
    }
    return preview;
}

gui::AnyElement PrintSheet::render(gui::Window&, gui::Context<PrintSheet>& cx) {
    gui::App& app = cx.app();
    const texts::PagesTexts& text = texts::current_texts<texts::PagesTexts>();

    const gui::WeakEntity<PrintSheet> self = cx.weak_entity();

    const std::string printer =
        destination < content.destinations.size() ? destination_label(content.destinations[destination]) : "";
    auto printer_button =
        gui_kit::Button("print-printer").label(printer).dropdown_menu([self, this](gui::Window&, gui::App&) {
            std::vector<gui_kit::MenuItem> items;
            for (std::size_t i = 0; i < content.destinations.size(); ++i) {
                gui_kit::MenuItem item;
                item.label = destination_label(content.destinations[i]);
                item.checked = i == destination;
                item.on_select = [self, i](gui::Window&, gui::App& a) {
                    change_sheet(self, a, [&](PrintSheet& s) { s.destination = i; });
                };
                items.push_back(std::move(item));
            }
            return items;
        });
    auto paper_button = gui_kit::Button("print-paper")
                            .label(std::string(paper_label(paper, text)))
                            .dropdown_menu([self, chosen = paper](gui::Window&, gui::App&) {
                                const texts::PagesTexts& t = texts::current_texts<texts::PagesTexts>();
                                std::vector<gui_kit::MenuItem> items;
                                for (std::size_t i = 0; i < paper_choices().size(); ++i) {
                                    gui_kit::MenuItem item;
                                    item.label = std::string(paper_label(i, t));
                                    item.checked = i == chosen;
                                    item.on_select = [self, i](gui::Window&, gui::App& a) {
                                        change_sheet(self, a, [&](PrintSheet& s) { s.paper = i; });
                                    };
                                    items.push_back(std::move(item));
                                }
                                return items;
                            });

    auto pages =
        gui::div()
            .flex_col()
            .gap(gui::px(8))
            .child(segments(
                "print-pages", {text.pages_print_all_pages, text.pages_print_page_range}, all_pages ? 0 : 1,
                [](PrintSheet& s, std::size_t i) { s.all_pages = i == 0; }, self));
    if (!all_pages) {
        std::move(pages).child(
            widgets::labeled_element_row(std::string(text.pages_print_from),
                                         number_field("print-from", from, self, &PrintSheet::from), app));
        std::move(pages).child(widgets::labeled_element_row(
            std::string(text.pages_print_to), number_field("print-to", to, self, &PrintSheet::to), app));
    }

    auto buttons =
        gui::div()
            .flex_row()
            .justify(gui::Justify::End)
            .gap(gui::px(8))
            .child(gui_kit::Button("print-cancel")
                       .label(std::string(text.pages_print_cancel))
                       .style(gui_kit::ButtonStyle::Ghost)
                       .on_click([](gui::Window& w, gui::App& a) { gui_kit::close_top_dialog(w, a); })
                       .into_element())
            .child(gui_kit::Button("print-ok")
                       .label(std::string(text.pages_print_title))
                       .style(gui_kit::ButtonStyle::Primary)
                       .is_default()
                       .disabled(content.destinations.empty())
                       .on_click([self](gui::Window& w, gui::App& a) {
                           auto job = self.update(a, [&](PrintSheet& s, gui::Context<PrintSheet>&) {
                               s.hold->submitted = true;
                               return std::pair{s.content, print_choices(s)};
                           });
                           if (!job) return;
                           std::shared_ptr<platform::PrintService> service;
                           (void)self.update(
                               a, [&](PrintSheet& s, gui::Context<PrintSheet>&) { service = s.service; });
                           gui_kit::close_top_dialog(w, a);
                           if (service) submit_print(job->first, job->second, *service, a);
                       })
                       .into_element());

    return gui::div()
        .id(gui::ElementId("print-sheet"))
        .flex_col()
        .gap(gui::px(12))
        .p(gui::px(20))
        .text_color(gui_kit::theme_color(app, "foreground"))
        .child(gui::div()
                   .text_size(gui::px(15))
                   .font_weight(600)
                   .child_text(std::string(text.pages_print_title)))
        .child(preview_row(preview))
        .child(widgets::labeled_element_row(std::string(text.pages_print_printer),
                                            std::move(printer_button).into_element(), app))
        .child(widgets::labeled_element_row(std::string(text.pages_print_copies),
                                            number_field("print-copies", copies, self, &PrintSheet::copies),
                                            app))
        .child(widgets::labeled_element_row(std::string(text.pages_print_pages),
                                            std::move(pages).into_element(), app))
        .child(widgets::labeled_element_row(std::string(text.pages_print_paper),
                                            std::move(paper_button).into_element(), app))
        .child(widgets::labeled_element_row(
            std::string(text.pages_print_orientation),
            segments(
                "print-orientation", {text.pages_print_portrait, text.pages_print_landscape},
                orientation == platform::PrintOrientation::Landscape ? 1 : 0,
                [](PrintSheet& s, std::size_t i) {
                    s.orientation =
                        i == 1 ? platform::PrintOrientation::Landscape : platform::PrintOrientation::Portrait;
                },
                self),
            app))
        .child(std::move(buttons))
        .into_element();
}

gui::Entity<PrintSheet> new_print_sheet(gui::App& app, PrintSheetContent content,
                                        std::shared_ptr<platform::PrintService> service,
                                        pdf_engine::Engine* engine) {
    auto sheet = app.new_entity<PrintSheet>([&](gui::Context<PrintSheet>&) {
        PrintSheet s;
        s.destination = default_destination(content.destinations);
        s.content = std::move(content);
        s.service = std::move(service);
        s.engine = engine;
        return s;
    });
    sheet.update(app, [](PrintSheet& s, gui::Context<PrintSheet>& cx) { follow_chosen_pages(s, cx); });
    return sheet;
}

gui::WeakEntity<PrintSheet> open_print_sheet(gui::Window& window, gui::App& app, PrintSheetContent content,
                                             std::shared_ptr<platform::PrintService> service,
                                             pdf_engine::Engine* engine) {
    auto sheet = new_print_sheet(app, std::move(content), std::move(service), engine);
    gui_kit::DialogOptions options;
    options.width = print_sheet_width;
    options.content = [sheet](gui::Window&, gui::App&) { return gui::AnyView(sheet).into_element(); };
    gui_kit::open_dialog(window, app, std::move(options));
    return sheet.downgrade();
}

}  // namespace quirel_app::editor::printing
