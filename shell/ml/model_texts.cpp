#include "shell/ml/model_texts.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "texts/fill_placeholders.hpp"
#include "texts/models_catalogue.hpp"

namespace shell::ml {
namespace {

constexpr std::string_view translate_prefix = "translate-";

// Titles filled in once per model and language, kept so that callers may hold on to them.
std::mutex lasting_mutex;
std::vector<std::unique_ptr<const std::string>> lasting_titles;

std::string_view lasting(std::string title) {
    std::lock_guard lock(lasting_mutex);
    for (const auto& kept : lasting_titles) {
        if (*kept == title) return *kept;
    }
    lasting_titles.push_back(std::make_unique<const std::string>(std::move(title)));
    return *lasting_titles.back();
}

}  // namespace

std::string_view language_name(std::string_view code) {
    const auto& texts = texts::current_texts<texts::ModelsCatalogue>();
    if (code == "hu") return texts.language_hungarian;
    if (code == "ro") return texts.language_romanian;
    if (code == "de") return texts.language_german;
    if (code == "fr") return texts.language_french;
    if (code == "es") return texts.language_spanish;
    return texts.language_english;
}

ModelTexts model_texts(std::string_view id) {
    const auto& texts = texts::current_texts<texts::ModelsCatalogue>();
    if (id.starts_with(translate_prefix)) {
        const std::string_view rest = id.substr(translate_prefix.size());
        if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
            const std::string title = texts::fill_placeholders(
                texts.translation_title, {{"from", language_name(rest.substr(0, dash))},
                                          {"to", language_name(rest.substr(dash + 1))}});
            return {lasting(title), texts.translation_description};
        }
    }
    if (id == "speech-base") return {texts.speech_base_name, texts.speech_base_description};
    if (id == "speech-small") return {texts.speech_small_name, texts.speech_small_description};
    if (id == "speech-best") return {texts.speech_best_name, texts.speech_best_description};
    if (id == "subject") return {texts.subject_name, texts.subject_description};
    if (id == "people") return {texts.people_name, texts.people_description};
    if (id == "assistant") return {texts.assistant_name, texts.assistant_description};
    return {texts.runtime_name, texts.runtime_description};
}

std::size_t lasting_title_count() {
    std::lock_guard lock(lasting_mutex);
    return lasting_titles.size();
}

}  // namespace shell::ml
