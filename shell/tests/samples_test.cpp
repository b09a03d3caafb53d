#include "shell/samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.hpp"
#include "doc/package_reader.hpp"
#include "doc/package_writer.hpp"
#include "shell/sample_document_file.hpp"
#include "shell/tests/png_fixture.hpp"
#include "shell/tests/temp_folder.hpp"
#include "ui/toast.hpp"

namespace shell {
namespace {

const std::vector<std::uint8_t> package_bytes = {'P', 'K', 3, 4};

SampleEntry entry_named(std::string_view file_name) {
    SampleEntry entry;
    entry.id = "flyer";
    entry.file_name = file_name;
    entry.package = package_bytes;
    return entry;
}

std::string copy_name(const SampleEntry& entry, const std::filesystem::path& folder) {
    auto copy = write_sample_copy(entry, folder);
    if (!copy) return "error: " + copy.error().to_string();
    return std::filesystem::relative(*copy, folder).native();
}

TEST(Samples, CopiesTakeTheFirstFreeName) {
    const std::vector<CompanionFile> companions = {{"pictures/photo.jpg", package_bytes}};
    SampleEntry with_companions = entry_named("Guide.qrld");
    with_companions.companions = companions;
    SampleEntry nameless_companion = entry_named("Other.qrld");
    const std::vector<CompanionFile> bad = {{"..", package_bytes}};
    nameless_companion.companions = bad;
    struct Case {
        SampleEntry entry;
        std::vector<std::string> names;  // of the first and second copies
    };
    const Case cases[] = {
        {entry_named("Autumn flyer.qrld"), {"Autumn flyer.qrld", "Autumn flyer 2.qrld"}},
        {entry_named(".."), {"error: a sample needs a file name", "error: a sample needs a file name"}},
        {entry_named(""), {"error: a sample needs a file name", "error: a sample needs a file name"}},
        {entry_named("Notes"), {"Notes", "Notes 2"}},
        {entry_named(".plan"), {".plan", ".plan 2"}},
        {entry_named("report.v2.qrld"), {"report.v2.qrld", "report.v2 2.qrld"}},
        {entry_named("inner/Menu.qrld"), {"Menu.qrld", "Menu 2.qrld"}},
        {with_companions, {"Guide/Guide.qrld", "Guide 2/Guide.qrld"}},
        {nameless_companion,
         {"error: a companion needs a file name", "error: a companion needs a file name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry.file_name));
        testing::TempFolder temp;
        const auto folder = temp / "missing" / "samples";  // made with its parents
        EXPECT_EQ(copy_name(c.entry, folder), c.names[0]);
        EXPECT_EQ(copy_name(c.entry, folder), c.names[1]);
    }
    testing::TempFolder temp;
    (void)write_sample_copy(with_companions, temp.path());
    EXPECT_EQ(testing::read_file(temp / "Guide" / "photo.jpg"), "PK\3\4");
}

TEST(Samples, WithEveryNameTakenTheCopyFailsWithOneWarningAndOneToast) {
    testing::TempFolder temp;
    ::setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    const auto folder = samples_dir();
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    testing::write_file(*folder / "Autumn flyer.qrld", "");
    for (int n = 2; n <= 999; ++n)
        testing::write_file(*folder / ("Autumn flyer " + std::to_string(n) + ".qrld"), "");

    std::vector<std::string> lines;
    base::set_log_sink([&](base::LogLevel level, std::string_view target, std::string_view message) {
        lines.push_back(std::string(base::log_level_name(level)) + " " + std::string(target) + " " +
                        std::string(message));
    });
    gui::App app;
    int toasts = 0;
    copy_sample(entry_named("Autumn flyer.qrld"), 0, app);
    base::set_log_sink({});
    ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(lines,
              (std::vector<std::string>{"WARN shell::home::view sample flyer: no free name for the sample"}));
    ASSERT_TRUE(app.has_global<ui::ToastState>());
    const auto& toast = app.global<ui::ToastState>();
    toasts = static_cast<int>(toast.counter);
    EXPECT_EQ(toasts, 1);
    ASSERT_TRUE(toast.current);
    EXPECT_EQ(toast.current->message, "The sample could not be copied: no free name for the sample");
}

TEST(Samples, TheThumbnailIsThePackagesOwn) {
    const auto file = sample_document_file();
    auto package = doc::unpack_package(file, doc::open_limits);
    ASSERT_TRUE(package);
    testing::TempFolder temp;
    const auto png = testing::png_of(4, 4);
    const auto write = [&](std::optional<std::vector<std::uint8_t>> thumbnail) {
        const auto path = temp / "doc.qrld";
        EXPECT_TRUE(doc::write_document_package(
            path, package->contents, [&] { return thumbnail; }, false));
        const std::string bytes = testing::read_file(path);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(sample_thumbnail(write(png)), png);
    EXPECT_EQ(sample_thumbnail(write(std::nullopt)), std::nullopt);
    EXPECT_EQ(sample_thumbnail(package_bytes), std::nullopt);
}

}  // namespace
}  // namespace shell
