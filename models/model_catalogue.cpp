#include "models/model_catalogue.hpp"

#include <mutex>
#include <optional>

#include "base/fatal.hpp"
#include "models/model_manifest.hpp"

#ifndef FOLVANE_HAS_MODEL_CATALOGUE
#define FOLVANE_HAS_MODEL_CATALOGUE 0
#endif

#if FOLVANE_HAS_MODEL_CATALOGUE
extern "C" const char folvane_model_catalogue_begin[];
extern "C" const char folvane_model_catalogue_end[];
#endif

namespace models {
namespace {

std::once_flag built;
std::mutex installed_mutex;
std::optional<std::string> installed_text;
bool catalogue_read = false;
const ModelList* catalogue = nullptr;

}  // namespace

bool has_built_in_catalogue() {
    return FOLVANE_HAS_MODEL_CATALOGUE != 0;
}

std::string_view built_in_catalogue_text() {
#if FOLVANE_HAS_MODEL_CATALOGUE
    return {folvane_model_catalogue_begin,
            static_cast<std::size_t>(folvane_model_catalogue_end - folvane_model_catalogue_begin)};
#else
    return {};
#endif
}

void install_model_catalogue(std::string text) {
    std::lock_guard lock(installed_mutex);
    if (catalogue_read) base::fatal("a model catalogue is installed before the catalogue's first use");
    installed_text = std::move(text);
}

const ModelList& model_catalogue() {
    std::call_once(built, [] {
        std::optional<std::string> text;
        {
            std::lock_guard lock(installed_mutex);
            catalogue_read = true;
            text = installed_text;
        }
        if (!text && !has_built_in_catalogue()) {
            catalogue = new ModelList{};  // lives until the process ends
            return;
        }
        auto read = read_model_manifest(text ? std::string_view(*text) : built_in_catalogue_text());
        if (!read) base::fatal("models/manifest.toml is checked by a test: " + read.error().debug_string());
        catalogue = new ModelList(std::move(*read));
    });
    return *catalogue;
}

}  // namespace models
