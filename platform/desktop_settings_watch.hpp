#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace platform {

// Watches the desktop portal's SettingChanged signal on a thread of its own and reports each
// change of the colour scheme (dark when it is 1). Stops when destroyed.
class DesktopSettingsWatch {
  public:
    using OnDark = std::function<void(bool dark)>;
    // Nothing when there is no session bus; `on_dark` runs on the watch's thread.
    static std::unique_ptr<DesktopSettingsWatch> start(OnDark on_dark);
    ~DesktopSettingsWatch();
    DesktopSettingsWatch(const DesktopSettingsWatch&) = delete;
    DesktopSettingsWatch& operator=(const DesktopSettingsWatch&) = delete;

  private:
    DesktopSettingsWatch() = default;
    std::jthread thread_;
};

}  // namespace platform
