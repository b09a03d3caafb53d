#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace models {

enum class ModelKind : std::uint8_t { Speech, Subject, People, Language, Translate, Runtime };

struct ModelFile {
    std::string name;
    std::optional<std::string> platform;  // absent: every computer
    std::uint64_t size = 0;
    std::string sha256;
    std::optional<std::string> upstream;
    std::optional<std::string> archive;
    std::optional<std::string> archive_sha256;
    std::optional<std::string> member;

    friend bool operator==(const ModelFile&, const ModelFile&) = default;
};

struct Model {
    std::string id;
    std::string name;     // the folder below the models folder
    std::string version;  // the folder below `name`
    ModelKind kind = ModelKind::Speech;
    std::uint8_t quality = 0;
    std::optional<std::string> needs;
    std::string licence;
    std::string weights_licence;
    std::string project;
    std::string source;
    std::vector<ModelFile> file;

    friend bool operator==(const Model&, const Model&) = default;
};

struct ModelList {
    std::uint32_t format = 0;
    std::string base_url;
    std::vector<Model> model;

    friend bool operator==(const ModelList&, const ModelList&) = default;
};

}  // namespace models
