#pragma once

#include <string>
#include <string_view>

namespace models::testing {

inline const std::string digest_a(64, 'a');

// A file table of a model, for catalogue texts in tests.
inline std::string file_table(std::string_view name, std::string_view extra = {},
                              std::string_view size = "10") {
    return "[[model.file]]\nname = \"" + std::string(name) + "\"\nsize = " + std::string(size) +
           "\nsha256 = \"" + digest_a + "\"\n" + std::string(extra);
}

// A model table with one file unless `files` is given; `extra` lines go before the files.
inline std::string model_table(std::string_view id, std::string_view extra = {},
                               std::string_view files = {}) {
    std::string text =
        "[[model]]\nid = \"" + std::string(id) + "\"\nname = \"" + std::string(id) +
        "\"\nversion = \"1\"\nkind = \"speech\"\nlicence = \"MIT\"\nweights_licence = \"MIT\"\n"
        "project = \"https://example.org/p\"\nsource = \"s\"\n" +
        std::string(extra);
    text += files.empty() ? file_table("a.bin") : std::string(files);
    return text;
}

inline std::string catalogue(std::string_view models, std::string_view base_url = "https://models.example") {
    return "format = 1\nbase_url = \"" + std::string(base_url) + "\"\n\n" + std::string(models);
}

}  // namespace models::testing
