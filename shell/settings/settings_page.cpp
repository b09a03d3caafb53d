#include "shell/settings/settings_page.hpp"

#include <algorithm>

#include "texts/ai_connect_texts.hpp"
#include "texts/models_catalogue.hpp"
#include "texts/shell_catalogue.hpp"

namespace shell::settings {
namespace {

const AppSettingsPage* find_host_page(std::string_view name, std::span<const AppSettingsPage> host_pages) {
    auto found = std::ranges::find(host_pages, name, &AppSettingsPage::id);
    return found == host_pages.end() ? nullptr : &*found;
}

}  // namespace

std::string settings_page_name(const SettingsPage& page) {
    switch (page.kind) {
        case SettingsPage::Kind::General:
            return "General";
        case SettingsPage::Kind::Appearance:
            return "Appearance";
        case SettingsPage::Kind::Host:
            return std::string(page.host);
        case SettingsPage::Kind::AiConnect:
            return "AiConnect";
        case SettingsPage::Kind::Models:
            return "Models";
        case SettingsPage::Kind::About:
            break;
    }
    return "About";
}

std::string_view settings_page_icon(const SettingsPage& page, std::span<const AppSettingsPage> host_pages) {
    switch (page.kind) {
        case SettingsPage::Kind::General:
            break;
        case SettingsPage::Kind::Appearance:
            return "sun-moon";
        case SettingsPage::Kind::Host:
            if (const auto* host = find_host_page(page.host, host_pages); host && !host->icon.empty())
                return host->icon;
            break;
        case SettingsPage::Kind::AiConnect:
            return "bot";
        case SettingsPage::Kind::Models:
            return "hard-drive-download";
        case SettingsPage::Kind::About:
            return "info";
    }
    return "sliders-horizontal";
}

std::string settings_page_label(const SettingsPage& page, std::span<const AppSettingsPage> host_pages) {
    const auto& shell = texts::current_texts<texts::ShellCatalogue>();
    switch (page.kind) {
        case SettingsPage::Kind::General:
            return std::string(shell.settings_general);
        case SettingsPage::Kind::Appearance:
            return std::string(shell.settings_appearance);
        case SettingsPage::Kind::Host:
            if (const auto* host = find_host_page(page.host, host_pages); host && host->title)
                return host->title();
            return {};
        case SettingsPage::Kind::AiConnect:
            return std::string(texts::AiConnectTexts::current().ai_connect_title);
        case SettingsPage::Kind::Models:
            return std::string(texts::current_texts<texts::ModelsCatalogue>().page_title);
        case SettingsPage::Kind::About:
            break;
    }
    return std::string(shell.settings_about);
}

}  // namespace shell::settings
