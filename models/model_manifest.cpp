#include "models/model_manifest.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "base/try.hpp"
#include "models/model_records_read.hpp"

namespace models {
namespace {

ModelError manifest_error(std::string text) {
    return ModelError::Manifest{std::move(text)};
}

bool is_id(std::string_view id) {
    return !id.empty() && id.size() <= 48 && std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// One path segment: never "." or "..", never hidden.
bool is_segment(std::string_view name) {
    return !name.empty() && name.size() <= 96 && name.front() != '.' && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

bool is_sha256(std::string_view hex) {
    return hex.size() == 64 &&
           std::ranges::all_of(hex, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

const Model* find_model(const std::vector<Model>& list, std::string_view id) {
    auto it = std::ranges::find(list, id, &Model::id);
    return it == list.end() ? nullptr : &*it;
}

bool file_is_sound(const Model& model, std::size_t index) {
    const ModelFile& file = model.file[index];
    if (!is_segment(file.name) || file.size < 1 || file.size > max_file_size || !is_sha256(file.sha256))
        return false;
    if (file.archive_sha256 && !is_sha256(*file.archive_sha256)) return false;
    return std::none_of(model.file.begin(), model.file.begin() + static_cast<std::ptrdiff_t>(index),
                        [&](const ModelFile& earlier) {
                            return earlier.name == file.name && earlier.platform == file.platform;
                        });
}

std::expected<void, ModelError> check_model(const std::vector<Model>& list, std::size_t index) {
    const Model& model = list[index];
    const auto earlier = std::span(list).first(index);
    if (std::ranges::any_of(earlier,
                            [&](const Model& m) { return m.id == model.id || m.name == model.name; })) {
        return std::unexpected(manifest_error(fmt::format("{} twice", model.id)));
    }
    if (!is_id(model.id) || !is_segment(model.name) || !is_segment(model.version)) {
        return std::unexpected(manifest_error(fmt::format("names of {}", model.id)));
    }
    if (model.needs) {
        const Model* needed = *model.needs == model.id ? nullptr : find_model(list, *model.needs);
        if (needed == nullptr || needed->needs) {
            return std::unexpected(manifest_error(fmt::format("{} needs {}", model.id, *model.needs)));
        }
    }
    if (model.file.empty() || model.file.size() > max_files) {
        return std::unexpected(manifest_error(fmt::format("files of {}", model.id)));
    }
    for (std::size_t f = 0; f < model.file.size(); ++f) {
        if (!file_is_sound(model, f)) {
            return std::unexpected(manifest_error(fmt::format("{} in {}", model.file[f].name, model.id)));
        }
    }
    return {};
}

}  // namespace

std::expected<ModelList, ModelError> read_model_manifest(std::string_view text) {
    if (text.size() > max_manifest_bytes) return std::unexpected(manifest_error("too large"));
    auto read = read_model_records(text);
    if (!read) return std::unexpected(manifest_error(std::move(read.error())));
    ModelList& list = *read;
    if (list.format != 1) return std::unexpected(manifest_error(fmt::format("format {}", list.format)));
    const std::string_view url = list.base_url;
    if (!url.starts_with("https://") || url.ends_with('/')) {
        return std::unexpected(manifest_error(fmt::format("base url {}", url)));
    }
    if (list.model.empty() || list.model.size() > max_models)
        return std::unexpected(manifest_error("model count"));
    for (std::size_t i = 0; i < list.model.size(); ++i) {
        BASE_TRY(check_model(list.model, i));
    }
    return std::move(list);
}

}  // namespace models
