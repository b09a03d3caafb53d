#include "shell/state_loader.hpp"

#include <system_error>

#include "base/fatal.hpp"

namespace shell {

AppStateFiles load_settings_in_background() {
    return read_app_state_files();
}

StateLoader StateLoader::start() {
    StateLoader loader;
    std::packaged_task<AppStateFiles()> task(&load_settings_in_background);
    loader.result_ = task.get_future();
    try {
        loader.thread_ = std::thread(std::move(task));
    } catch (const std::system_error&) {
        base::fatal("failed to spawn thread");
    }
    return loader;
}

StateLoader::~StateLoader() {
    if (thread_.joinable()) thread_.join();
}

std::optional<AppStateFiles> StateLoader::join() {
    if (thread_.joinable()) thread_.join();
    if (!result_.valid()) return std::nullopt;
    try {
        return result_.get();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace shell
