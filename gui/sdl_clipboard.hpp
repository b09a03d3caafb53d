#pragma once

#include "gui/app.hpp"

namespace gui::sdl {

// The desktop's plain-text clipboard; needs the SDL video subsystem.
class SdlClipboard final : public Clipboard {
  public:
    void write_text(std::string text) override;
    std::optional<std::string> read_text() const override;
};

}  // namespace gui::sdl
