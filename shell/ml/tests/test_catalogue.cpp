#include "shell/ml/tests/test_catalogue.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include "manifest_client/digest.hpp"
#include "models/model_catalogue.hpp"
#include "shell/app_info.hpp"

namespace shell::ml::testing {

std::string file_bytes(std::string_view model, std::string_view file, std::uint64_t size) {
    std::uint8_t seed = 0;
    for (char c : model) seed = static_cast<std::uint8_t>(seed * 31 + static_cast<unsigned char>(c));
    for (char c : file) seed = static_cast<std::uint8_t>(seed * 31 + static_cast<unsigned char>(c));
    std::string bytes(size, '\0');
    for (std::uint64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed + (i >> 12)) & 0xff);
    return bytes;
}

namespace {

std::string file_entry(std::string_view model, std::string_view name, std::uint64_t size,
                       std::string_view platform = {}) {
    const std::string bytes = file_bytes(model, name, size);
    manifest_client::Sha256 digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string entry = fmt::format("[[model.file]]\nname = \"{}\"\nsize = {}\nsha256 = \"{}\"\n", name, size,
                                    manifest_client::digest_hex(digest));
    if (!platform.empty()) entry += fmt::format("platform = \"{}\"\n", platform);
    return entry;
}

std::string model_entry(std::string_view id, std::string_view kind, std::string_view needs = {}) {
    std::string entry = fmt::format(
        "[[model]]\nid = \"{0}\"\nname = \"{0}\"\nversion = \"1\"\nkind = \"{1}\"\nlicence = \"MIT\"\n"
        "weights_licence = \"MIT\"\nproject = \"https://example.org/{0}\"\nsource = \"test\"\n",
        id, kind);
    if (!needs.empty()) entry += fmt::format("needs = \"{}\"\n", needs);
    return entry;
}

// Installs the descriptor and the tests' own catalogue before anything reads them.
class Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        shell::set_app(shell::folvane_app_info());
        std::string text = "format = 1\nbase_url = \"https://models.invalid\"\n\n";
        text += model_entry("speech-base", "speech") + file_entry("speech-base", "a.bin", 1000);
        text += model_entry("speech-small", "speech") + file_entry("speech-small", "a.bin", 1000);
        text += model_entry("subject", "subject", "runtime") + file_entry("subject", "s.bin", 3000);
        text += model_entry("runtime", "runtime") + file_entry("runtime", "r.bin", 2000);
        text += model_entry("tiny", "subject") + file_entry("tiny", "a.bin", 1000) +
                file_entry("tiny", "b.bin", 5000);
        text += model_entry("big", "people") + file_entry("big", "big.bin", big_size);
        text += model_entry("elsewhere", "people") + file_entry("elsewhere", "e.bin", 10, "macos-x86_64");
        text += model_entry("user-one", "people", "shared") + file_entry("user-one", "one.bin", 100);
        text += model_entry("user-two", "people", "shared") + file_entry("user-two", "two.bin", 100);
        text += model_entry("shared", "runtime") + file_entry("shared", "shared.bin", shared_size);
        models::install_model_catalogue(std::move(text));
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace
}  // namespace shell::ml::testing
