#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "shell/app_content.hpp"

namespace shell {

// A settings page the application adds after the settings window's own.
struct AppSettingsPage {
    std::string_view id;                 // "Pages"
    std::function<std::string()> title;  // in the current interface language
    std::string_view icon;               // a name of the kit's icon set
};

// Everything the shell needs of the application, which the shell does not know. Main thread only.
class AppHost {
  public:
    virtual ~AppHost() = default;
    virtual void request_quit(gui::App& app) = 0;
    // Runs `action` once every unsaved document has been answered; at once when there is none.
    virtual void run_after_unsaved_questions(gui::App& app, std::function<void(gui::App&)> action) {
        action(app);
    }
    virtual bool keeps_recent_documents() const { return false; }
    virtual bool has_recent_documents(gui::App& app) = 0;
    virtual void clear_recent_documents(gui::App& app) = 0;
    virtual std::vector<AppSettingsPage> extra_settings_pages() const = 0;
    // None when the application offers no content.
    virtual const AppContent* content() const = 0;
    virtual std::vector<gui::AnyElement> render_settings_page(std::string_view page, gui::App& app) = 0;
};

// What stands in before the application installs its host: no content, no pages, and quitting at
// once.
class DefaultAppHost final : public AppHost {
  public:
    void request_quit(gui::App& app) override;
    bool has_recent_documents(gui::App&) override { return false; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<AppSettingsPage> extra_settings_pages() const override { return {}; }
    const AppContent* content() const override { return nullptr; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

// Installs the application's host once; a later call leaves the first in place.
void install_app_host(gui::App& app, std::shared_ptr<AppHost> host);
// The installed host, or a new default host.
std::shared_ptr<AppHost> app_host(gui::App& app);

// Whether the quit guard lets termination through. Set only just before the application is told
// to quit, and never cleared.
bool quit_allowed();
// Sets the flag and tells the application to quit.
void allow_quit_and_quit(gui::App& app);

}  // namespace shell
