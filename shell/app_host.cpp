#include "shell/app_host.hpp"

namespace shell {
namespace {

struct AppHostGlobal {
    std::shared_ptr<AppHost> host;
};

// Read by the quit guard on the main thread only.
bool quitting_allowed = false;

}  // namespace

void DefaultAppHost::request_quit(gui::App& app) {
    allow_quit_and_quit(app);
}

void install_app_host(gui::App& app, std::shared_ptr<AppHost> host) {
    if (app.has_global<AppHostGlobal>()) return;
    app.set_global(AppHostGlobal{std::move(host)});
}

std::shared_ptr<AppHost> app_host(gui::App& app) {
    if (app.has_global<AppHostGlobal>()) return app.global<AppHostGlobal>().host;
    return std::make_shared<DefaultAppHost>();
}

bool quit_allowed() {
    return quitting_allowed;
}

void allow_quit_and_quit(gui::App& app) {
    quitting_allowed = true;
    app.quit();
}

}  // namespace shell
