#include "ai_bridge/settings_error.hpp"

#include <fmt/format.h>

namespace ai_bridge {

std::string SettingsError::to_string() const {
    switch (kind_) {
        case Kind::too_large:
            return "the file is too large";
        case Kind::io:
            return io_.to_string();
        case Kind::invalid_json:
            return fmt::format("not valid JSON settings ({})", detail_);
        case Kind::invalid_toml:
            return fmt::format("not valid TOML settings ({})", detail_);
        case Kind::not_an_object:
            return fmt::format("\"{}\" is not an object", detail_);
        case Kind::not_a_table:
            return fmt::format("\"{}\" is not a table", detail_);
        case Kind::unsupported_layout:
            return fmt::format("\"{}\" is written in a form that cannot be changed here", detail_);
        case Kind::unsafe_folder:
            return fmt::format("other users can change the folder {}, so nothing was written there", detail_);
        case Kind::unsafe_program:
            return fmt::format("other users can change {}, so no assistant is told to run the program there",
                               detail_);
    }
    return {};
}

}  // namespace ai_bridge
