#pragma once

namespace platform {

// Takes out of this process's environment what the XDG rules call invalid: a relative
// XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_CACHE_HOME or XDG_RUNTIME_DIR, and the
// relative entries of XDG_DATA_DIRS and XDG_CONFIG_DIRS (a list left empty is taken out). The
// libraries the program loads read them as well and take a relative one from the folder the program
// started in, which may be another user's: fontconfig its fonts and cache, sd-bus its session bus.
// Call before any other thread starts.
void drop_relative_xdg_dirs();

}  // namespace platform
