#include "gui/sdl_clipboard.hpp"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_stdinc.h>

namespace gui::sdl {

void SdlClipboard::write_text(std::string text) {
    SDL_SetClipboardText(text.c_str());
}

std::optional<std::string> SdlClipboard::read_text() const {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

}  // namespace gui::sdl
