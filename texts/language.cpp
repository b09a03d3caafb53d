#include "texts/language.hpp"

#include <array>
#include <atomic>

namespace texts {
namespace {

// Read by every view on every frame and written only on the main thread; an atomic byte keeps the
// unsynchronised reads well-defined at the cost of a plain load.
std::atomic<std::uint8_t> ui_language{0};

constexpr std::array<std::string_view, language_count> codes = {"en", "de", "fr", "es", "hu", "sk", "ro"};
constexpr std::array<std::string_view, language_count> native_names = {
    "English", "Deutsch", "Français", "Español", "Magyar", "Slovenčina", "Română"};

}  // namespace

std::string_view language_code(Language language) {
    return codes[record_index(language)];
}

std::string_view native_language_name(Language language) {
    return native_names[record_index(language)];
}

Language current_language() {
    return static_cast<Language>(ui_language.load(std::memory_order_relaxed) % language_count);
}

void set_ui_language(Language language) {
    ui_language.store(static_cast<std::uint8_t>(language), std::memory_order_relaxed);
}

}  // namespace texts
