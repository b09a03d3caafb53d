#pragma once

#include <string_view>

namespace shell {

// The application logo: a folded sheet over a rounded square, on a 1024 by 1024 view box.
extern const std::string_view logo_svg;

}  // namespace shell
