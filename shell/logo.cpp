#include "shell/logo.hpp"

namespace shell {

const std::string_view logo_svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2f6fd6"/>
      <stop offset="1" stop-color="#1c3f8f"/>
    </linearGradient>
  </defs>
  <rect x="64" y="64" width="896" height="896" rx="200" fill="url(#ground)"/>
  <path d="M300 220h300l124 124v460a20 20 0 0 1-20 20H300a20 20 0 0 1-20-20V240a20 20 0 0 1 20-20z" fill="#ffffff"/>
  <path d="M600 220v104a20 20 0 0 0 20 20h104z" fill="#c9d8f5"/>
  <path d="M380 420h220v56H436v84h140v56H436v148h-56z" fill="#1c3f8f"/>
</svg>
)svg";

}  // namespace shell
