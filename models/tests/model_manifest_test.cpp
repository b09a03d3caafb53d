#include "models/model_manifest.hpp"

#include <gtest/gtest.h>

#include "models/tests/catalogue_texts.hpp"

namespace models {
namespace {

using testing::catalogue;
using testing::file_table;
using testing::model_table;

std::string models_named(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += model_table("m" + std::to_string(i));
    return text;
}

std::string files_named(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += file_table("f" + std::to_string(i));
    return text;
}

// A valid catalogue padded with a comment to exactly `size` bytes.
std::string padded(std::size_t size) {
    std::string text = catalogue(model_table("a"));
    text += "#" + std::string(size - text.size() - 1, 'x');
    return text;
}

struct Case {
    const char* what;
    std::string text;
    std::string message;  // the whole message; empty when the text is accepted
};

TEST(ReadModelManifest, TableOfCatalogueTexts) {
    const std::string kinds = "one of `speech`, `subject`, `people`, `language`, `translate`, `runtime`";
    const Case cases[] = {
        {"exactly 256 KiB", padded(262144), ""},
        {"one byte more", padded(262145), "the model list is damaged: too large"},
        {"byte-order mark", "\xEF\xBB\xBF" + catalogue(model_table("a")), ""},
        {"plural root key", "models = 1\n" + catalogue(model_table("a")),
         "the model list is damaged: TOML parse error at line 1, column 1\n  |\n1 | models = 1\n  | ^\n"
         "unknown field `models`, expected one of `format`, `base_url`, `model`"},
        {"no model key", catalogue(""),
         "the model list is damaged: TOML parse error at line 1, column 1\n  |\n1 | format = 1\n  | ^\n"
         "missing field `model`"},
        {"format 2", "format = 2\nbase_url = \"https://m.example\"\n" + model_table("a"),
         "the model list is damaged: format 2"},
        {"plain http", catalogue(model_table("a"), "http://m.example"),
         "the model list is damaged: base url http://m.example"},
        {"trailing slash", catalogue(model_table("a"), "https://m.example/"),
         "the model list is damaged: base url https://m.example/"},
        {"scheme in capitals", catalogue(model_table("a"), "HTTPS://m.example"),
         "the model list is damaged: base url HTTPS://m.example"},
        {"scheme alone", catalogue(model_table("a"), "https://"),
         "the model list is damaged: base url https://"},
        {"no models", catalogue("model = []\n"), "the model list is damaged: model count"},
        {"64 models", catalogue(models_named(64)), ""},
        {"65 models", catalogue(models_named(65)), "the model list is damaged: model count"},
        {"same name, other id",
         catalogue(model_table("a") +
                   "[[model]]\nid = \"b\"\nname = \"a\"\nversion = \"1\"\nkind = \"speech\"\n"
                   "licence = \"x\"\nweights_licence = \"x\"\nproject = \"p\"\nsource = \"s\"\n" +
                   file_table("a.bin")),
         "the model list is damaged: b twice"},
        {"repeated id before its syntax", catalogue(model_table("A_") + model_table("A_")),
         "the model list is damaged: names of A_"},
        {"twice comes first",
         catalogue(model_table("ok") + model_table("ok", "", file_table("a.bin", "", "0"))),
         "the model list is damaged: ok twice"},
        {"id of 48", catalogue(model_table(std::string(48, 'a'))), ""},
        {"id of 49", catalogue(model_table(std::string(49, 'a'))),
         "the model list is damaged: names of aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"id with a dot", catalogue(model_table("a.b")), "the model list is damaged: names of a.b"},
        {"id with a capital", catalogue(model_table("Ab")), "the model list is damaged: names of Ab"},
        {"version with a leading dot",
         catalogue(
             "[[model]]\nid = \"a\"\nname = \"a\"\nversion = \".1\"\nkind = \"speech\"\nlicence = \"x\"\n"
             "weights_licence = \"x\"\nproject = \"p\"\nsource = \"s\"\n" +
             file_table("a.bin")),
         "the model list is damaged: names of a"},
        {"version of digits, letters and marks",
         catalogue("[[model]]\nid = \"a\"\nname = \"a\"\nversion = \"2.0_rc-1B\"\nkind = \"speech\"\n"
                   "licence = \"x\"\nweights_licence = \"x\"\nproject = \"p\"\nsource = \"s\"\n" +
                   file_table("a.bin")),
         ""},
        {"needs itself", catalogue(model_table("a", "needs = \"a\"\n")),
         "the model list is damaged: a needs a"},
        {"needs nobody", catalogue(model_table("a", "needs = \"z\"\n")),
         "the model list is damaged: a needs z"},
        {"needs a chain",
         catalogue(model_table("a", "needs = \"b\"\n") + model_table("b", "needs = \"c\"\n") +
                   model_table("c")),
         "the model list is damaged: a needs b"},
        {"needs a later model", catalogue(model_table("a", "needs = \"b\"\n") + model_table("b")), ""},
        {"empty needs", catalogue(model_table("a", "needs = \"\"\n")), "the model list is damaged: a needs "},
        {"no files", catalogue(model_table("a", "file = []\n", " ")),
         "the model list is damaged: files of a"},
        {"17 files", catalogue(model_table("a", "", files_named(17))),
         "the model list is damaged: files of a"},
        {"size 0", catalogue(model_table("a", "", file_table("z.bin", "", "0"))),
         "the model list is damaged: z.bin in a"},
        {"size 2^32", catalogue(model_table("a", "", file_table("z.bin", "", "4294967296"))), ""},
        {"size 2^32 + 1", catalogue(model_table("a", "", file_table("z.bin", "", "4294967297"))),
         "the model list is damaged: z.bin in a"},
        {"sha256 of 63",
         catalogue(model_table(
             "a", "", "[[model.file]]\nname = \"z\"\nsize = 1\nsha256 = \"" + std::string(63, 'a') + "\"\n")),
         "the model list is damaged: z in a"},
        {"sha256 in capitals",
         catalogue(model_table(
             "a", "", "[[model.file]]\nname = \"z\"\nsize = 1\nsha256 = \"" + std::string(64, 'A') + "\"\n")),
         "the model list is damaged: z in a"},
        {"archive sha256 of 65",
         catalogue(
             model_table("a", "", file_table("z", "archive_sha256 = \"" + std::string(65, 'a') + "\"\n"))),
         "the model list is damaged: z in a"},
        {"one name, with and without a platform",
         catalogue(model_table("a", "", file_table("z") + file_table("z", "platform = \"linux-x86_64\"\n"))),
         ""},
        {"one name, both without a platform",
         catalogue(model_table("a", "", file_table("z") + file_table("z"))),
         "the model list is damaged: z in a"},
        {"one name, one platform",
         catalogue(model_table(
             "a", "", file_table("z", "platform = \"p\"\n") + file_table("z", "platform = \"p\"\n"))),
         "the model list is damaged: z in a"},
        {"kind in capitals",
         catalogue("[[model]]\nid = \"a\"\nname = \"a\"\nversion = \"1\"\nkind = \"Speech\"\n"),
         ("the model list is damaged: TOML parse error at line 8, column 8\n  |\n8 | kind = \"Speech\"\n"
          "  |        ^\nunknown variant `Speech`, expected " +
          kinds)},
    };
    for (const Case& c : cases) {
        auto read = read_model_manifest(c.text);
        if (c.message.empty()) {
            EXPECT_TRUE(read.has_value()) << c.what << ": " << read.error().to_string();
        } else {
            if (read.has_value()) {
                ADD_FAILURE() << c.what << " is accepted";
                continue;
            }
            EXPECT_EQ(read.error().to_string(), c.message) << c.what;
            EXPECT_TRUE(read.error().is<ModelError::Manifest>()) << c.what;
        }
    }
}

// Reasons of the TOML reading, inside its located message.
TEST(ReadModelManifest, RecordReasons) {
    const std::pair<std::string, std::string> cases[] = {
        {catalogue(model_table("a", "quality = 256\n")), "invalid value: integer `256`, expected u8"},
        {catalogue(model_table("a", "quality = -1\n")), "invalid value: integer `-1`, expected u8"},
        {catalogue(model_table("a", "", file_table("z", "", "-5"))),
         "invalid value: integer `-5`, expected u64"},
        {catalogue(model_table("a", "", file_table("z", "url = \"u\"\n"))),
         "unknown field `url`, expected one of `name`, `platform`, `size`, `sha256`, `upstream`, `archive`, "
         "`archive_sha256`, `member`"},
        {catalogue(model_table("a", "Name = \"x\"\n")), "unknown field `Name`, expected one of `id`, `name`"},
        {catalogue("[[model]]\nname = \"a\"\n"), "missing field `id`"},
        {catalogue("[[model]]\nid = \"a\"\nname = \"a\"\nversion = \"1\"\nkind = \"speech\"\n"
                   "weights_licence = \"x\"\nproject = \"p\"\nsource = \"s\"\n" +
                   file_table("a.bin")),
         "missing field `licence`"},
        {catalogue("[[model]]\nid = \"a\"\nname = \"a\"\nversion = 3\n"),
         "invalid type: integer `3`, expected a string"},
        {catalogue(model_table("a", "kind2 = 1\n")), "unknown field `kind2`"},
        {catalogue(model_table("a", "", "[model.file]\nname = \"z\"\n")),
         "invalid type: map, expected a sequence"},
        {catalogue("model = [1]\n"), "invalid type: integer `1`, expected struct Model"},
        {catalogue("model = [[\"a\", \"a\"]]\n"), "invalid type: sequence, expected struct Model"},
        {"format = 1\nformat = 1\n", "duplicate key"},
        {"format = 1.5\n", "invalid type: floating point `1.5`, expected u32"},
        {catalogue("[[model]]\nid = \"a\"\nkind = { speech = 1 }\n"),
         "invalid type: map, expected enum ModelKind"},
    };
    for (const auto& [text, reason] : cases) {
        auto read = read_model_manifest(text);
        if (read.has_value()) {
            ADD_FAILURE() << reason << " is not reported";
            continue;
        }
        const std::string message = read.error().to_string();
        EXPECT_TRUE(message.starts_with("the model list is damaged: TOML parse error at line ")) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
}

TEST(ReadModelManifest, RecordsReadAsWrittenWithTheirDefaults) {
    auto read = read_model_manifest(catalogue(
        model_table("a", "needs = \"b\"\n", file_table("x", "platform = \"linux-x86_64\"\nmember = \"\"\n")) +
        model_table("b", "quality = 255\n")));
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    ASSERT_EQ(read->model.size(), 2u);
    const Model& a = read->model[0];
    EXPECT_EQ(a.quality, 0);
    EXPECT_EQ(a.needs, "b");
    EXPECT_EQ(a.file[0].platform, "linux-x86_64");
    EXPECT_EQ(a.file[0].member, "");
    EXPECT_FALSE(a.file[0].archive.has_value());
    EXPECT_EQ(read->model[1].quality, 255);
    EXPECT_FALSE(read->model[1].file[0].platform.has_value());
}

TEST(ModelError, MessagesAndDiagnosticForms) {
    EXPECT_EQ(ModelError(ModelError::Damaged{"a.bin"}).to_string(),
              "the model file a.bin does not match its checksum");
    EXPECT_EQ(ModelError(ModelError::Cancelled{}).to_string(), "cancelled");
    EXPECT_EQ(ModelError(ModelError::Unavailable{"x"}).to_string(), "not available here: x");
    EXPECT_EQ(ModelError(ModelError::Manifest{"too large"}).debug_string(), "Manifest(\"too large\")");
    EXPECT_EQ(ModelError(ModelError::Cancelled{}).debug_string(), "Cancelled");
}

}  // namespace
}  // namespace models
