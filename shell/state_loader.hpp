#pragma once

#include <future>
#include <optional>
#include <thread>

#include "shell/app_state_files.hpp"

namespace shell {

// The loader thread's body: the state files of the data folder.
AppStateFiles load_settings_in_background();

// The loader thread, started before the application object and joined by the launch step.
class StateLoader {
  public:
    // Stops the program with "failed to spawn thread" when the thread cannot be made.
    static StateLoader start();

    StateLoader(StateLoader&&) noexcept = default;
    StateLoader& operator=(StateLoader&&) noexcept = default;
    ~StateLoader();

    // The record read, or none when reading it failed.
    std::optional<AppStateFiles> join();

  private:
    StateLoader() = default;
    std::thread thread_;
    std::future<AppStateFiles> result_;
};

}  // namespace shell
