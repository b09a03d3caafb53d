#include "shell/settings/about_page.hpp"

#include <algorithm>
#include <filesystem>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "models/model_records.hpp"
#include "platform/data_dir.hpp"
#include "platform/product_constants.hpp"
#include "shell/about_dialog.hpp"
#include "shell/app_info.hpp"
#include "shell/ml/model_texts.hpp"
#include "shell/ml/wanted_models.hpp"
#include "shell/settings/setting_rows.hpp"
#include "shell/settings/setting_setters.hpp"
#include "shell/update/update_config.hpp"
#include "shell/update/updates.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/models_catalogue.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/logo/brand_logo.hpp"

namespace shell::settings {
namespace {

constexpr std::string_view github = "https://github.com/";
constexpr std::string_view hugging_face = "https://huggingface.co/";

std::string_view without_prefix(std::string_view text, std::string_view prefix) {
    while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

bool update_check_running(gui::App& app) {
    if (!app.has_global<update::UpdatesGlobal>()) return false;
    const auto& entity = app.global<update::UpdatesGlobal>().entity;
    if (!app.is_alive<update::Updates>(entity.id())) return false;
    return std::holds_alternative<update::Checking>(entity.read(app).state);
}

gui::AnyElement header(gui::App& app) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    return gui::div()
        .flex_row()
        .items_center()
        .gap(gui::px(16))
        .child(ui::logo::BrandLogo{56})
        .child(gui::div()
                   .flex_col()
                   .gap(gui::px(2))
                   .child(about_line(app, std::string(shell::app().display_name), 16, 600, "foreground"))
                   .child(about_line(
                       app, texts::fill_placeholders(shell.about_version, {{"version", app_version}}), 12,
                       400, "muted.foreground")))
        .into_element();
}

gui::AnyElement update_row(gui::App& app, const ShellSettings& settings) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    const bool checking = update_check_running(app);
    return gui::div()
        .flex_row()
        .items_center()
        .p_y(gui::px(12))
        .p_x(gui::px(16))
        .gap(gui::px(12))
        .child(setting_label_column(app, std::string(shell.auto_check_title),
                                    std::string(shell.auto_check_description))
                   .min_w(gui::px(0)))
        .child(gui_kit::button("check-updates")
                   .label(std::string(checking ? shell.checking : shell.check_now))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .disabled(checking)
                   .on_click([](gui::Window& window, gui::App& app) {
                       window.dispatch_action(CheckForUpdates{}, app);
                   }))
        .child(setting_switch("check-updates-auto", settings.check_updates, &set_check_updates))
        .into_element();
}

gui::AnyElement acknowledgement_row(gui::App& app, const Acknowledgement& ack) {
    const auto& t = texts::current_texts<texts::ModelsCatalogue>();
    return setting_row(
        app, ack.title,
        texts::fill_placeholders(t.acknowledgement_line,
                                 {{"project", project_text(ack.project)}, {"licence", ack.licences}}),
        gui_kit::icon_button("ack-" + ack.id, "icons/external-link.svg", project_text(ack.project))
            .on_click([address = ack.project](gui::Window&, gui::App& app) { app.open_url(address); })
            .into_element());
}

}  // namespace

std::string project_text(std::string_view address) {
    return std::string(without_prefix(without_prefix(address, github), hugging_face));
}

std::vector<Acknowledgement> acknowledgements(gui::App& app) {
    const auto& t = texts::current_texts<texts::ModelsCatalogue>();
    const auto listed = ml::wanted_models(app);
    std::vector<Acknowledgement> rows;
    for (const models::Model* model : listed) {
        if (std::ranges::any_of(rows, [&](const Acknowledgement& a) { return a.project == model->project; }))
            continue;
        std::vector<std::string_view> licences;
        for (const models::Model* other : listed) {
            if (other->project == model->project &&
                std::ranges::find(licences, other->weights_licence) == licences.end())
                licences.push_back(other->weights_licence);
        }
        std::string joined;
        for (std::string_view licence : licences) {
            if (!joined.empty()) joined += ", ";
            joined += licence;
        }
        rows.push_back({model->id,
                        model->kind == models::ModelKind::Translate
                            ? std::string(t.translation_models_title)
                            : std::string(ml::model_texts(model->id).name),
                        model->project, std::move(joined)});
    }
    return rows;
}

void open_logs_folder(gui::App& app) {
    const auto folder = platform::logs_dir();
    if (!folder) return;
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
    app.open_url(folder->native());
}

std::vector<gui::AnyElement> render_about_page(gui::App& app, const ShellSettings& settings) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    std::vector<gui::AnyElement> help;
    help.push_back(setting_row(app, std::string(shell.support_title), std::string(platform::support_address),
                               gui_kit::button("write-support")
                                   .label(std::string(shell.support_button))
                                   .icon("icons/mail.svg")
                                   .style(gui_kit::ButtonStyle::Outlined)
                                   .on_click([](gui::Window&, gui::App& app) {
                                       app.open_url("mailto:" + std::string(platform::support_address));
                                   })
                                   .into_element()));
    help.push_back(update::trusted_update_keys() ? update_row(app, settings) : gui::div().into_element());
    help.push_back(setting_row(app, std::string(shell.logs_title), std::string(shell.logs_description),
                               gui_kit::button("open-logs")
                                   .label(std::string(shell.logs_button))
                                   .icon("icons/folder-open.svg")
                                   .style(gui_kit::ButtonStyle::Outlined)
                                   .on_click([](gui::Window&, gui::App& app) { open_logs_folder(app); })
                                   .into_element()));
    auto column = gui::div()
                      .flex_col()
                      .gap(gui::px(16))
                      .child(header(app))
                      .child(settings_section(app, std::move(help)));
    const auto acks = acknowledgements(app);
    if (!acks.empty()) {
        std::vector<gui::AnyElement> rows;
        for (const auto& ack : acks) rows.push_back(acknowledgement_row(app, ack));
        std::move(column).child(
            gui::div()
                .flex_col()
                .gap(gui::px(8))
                .child(about_line(
                    app, std::string(texts::current_texts<texts::ModelsCatalogue>().acknowledgements_heading),
                    13, 500, "foreground"))
                .child(settings_section(app, std::move(rows))));
    }
    std::vector<gui::AnyElement> blocks;
    blocks.push_back(std::move(column).into_element());
    return blocks;
}

}  // namespace shell::settings
