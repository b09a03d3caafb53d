#include "quirel_app/editor/export/replace_file_safely.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "quirel_app/editor/export/export_paths.hpp"
#include "quirel_app/editor/export/tests/file_limit.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_all(const fs::path& path, const std::string& bytes, unsigned mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

bool has_temporary(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 11 && name.starts_with('.') && name.ends_with(".tmp")) return true;
    }
    return false;
}

struct Case {
    std::string name;
    std::function<fs::path(const fs::path& folder)> arrange;  // the chosen target
    std::string error;                                        // empty: written
    std::function<void(const fs::path& folder, const fs::path& target)> check;
};

TEST(ReplaceFileSafely, Cases) {
    const mode_t old_mask = ::umask(022);
    const std::vector<Case> cases{
        {"keeps 0640",
         [](const fs::path& f) {
             write_all(f / "a.pdf", "old", 0640);
             return f / "a.pdf";
         },
         "", [](const fs::path&, const fs::path& t) { EXPECT_EQ(mode_of(t), 0640u); }},
        {"new gets 0644", [](const fs::path& f) { return f / "new.pdf"; }, "",
         [](const fs::path&, const fs::path& t) { EXPECT_EQ(mode_of(t), 0644u); }},
        {"read-only",
         [](const fs::path& f) {
             write_all(f / "locked.pdf", "old", 0444);
             return f / "locked.pdf";
         },
         "the file is read-only", [](const fs::path&, const fs::path& t) { EXPECT_EQ(read_all(t), "old"); }},
        {"a folder chosen for a PDF is written beside it",
         [](const fs::path& f) {
             fs::create_directory(f / "Archive");
             return with_extension(f / "Archive", "pdf");
         },
         "", [](const fs::path& f, const fs::path& t) { EXPECT_EQ(t, f / "Archive.pdf"); }},
        {"a folder named like the file",
         [](const fs::path& f) {
             fs::create_directory(f / "Archive.pdf");
             return with_extension(f / "Archive.pdf", "pdf");
         },
         "the target is a folder", nullptr},
        {"a link replaces its file and stays",
         [](const fs::path& f) {
             fs::create_directory(f / "other");
             write_all(f / "other" / "real.pdf", "old", 0600);
             fs::create_symlink(f / "other" / "real.pdf", f / "link.pdf");
             return f / "link.pdf";
         },
         "",
         [](const fs::path& f, const fs::path& t) {
             EXPECT_TRUE(fs::is_symlink(t));
             EXPECT_EQ(read_all(f / "other" / "real.pdf"), "new bytes");
             EXPECT_EQ(mode_of(f / "other" / "real.pdf"), 0600u);
             EXPECT_FALSE(has_temporary(f / "other"));
         }},
        {"a folder link of the user's own is followed",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             write_all(f / "real" / "a.pdf", "old", 0600);
             fs::create_directory_symlink(f / "real", f / "out");
             return f / "out" / ".." / "out" / "a.pdf";
         },
         "",
         [](const fs::path& f, const fs::path&) {
             EXPECT_EQ(read_all(f / "real" / "a.pdf"), "new bytes");
             EXPECT_EQ(mode_of(f / "real" / "a.pdf"), 0600u);
             EXPECT_TRUE(fs::is_symlink(f / "out"));
             EXPECT_FALSE(has_temporary(f / "real"));
         }},
        // A pipe left in a shared folder has bits of its maker's choosing: writable by all, or by nobody.
        {"a pipe writable by all lends the file no bits",
         [](const fs::path& f) {
             ::mkfifo((f / "p.pdf").c_str(), 0666);
             ::chmod((f / "p.pdf").c_str(), 0666);
             return f / "p.pdf";
         },
         "", [](const fs::path&, const fs::path& t) { EXPECT_EQ(mode_of(t), 0644u); }},
        {"a pipe writable by nobody is replaced as well",
         [](const fs::path& f) {
             ::mkfifo((f / "p.pdf").c_str(), 0444);
             return f / "p.pdf";
         },
         "", [](const fs::path&, const fs::path& t) { EXPECT_EQ(mode_of(t), 0644u); }},
        {"a dangling link",
         [](const fs::path& f) {
             fs::create_symlink(f / "nowhere" / "gone.pdf", f / "dangling.pdf");
             return f / "dangling.pdf";
         },
         std::strerror(ENOENT), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::testing::TempFolder folder;
        const fs::path target = c.arrange(folder.path());
        auto written = replace_file_safely(target, "new bytes");
        if (c.error.empty()) {
            ASSERT_TRUE(written.has_value()) << written.error();
            EXPECT_EQ(*written, target);
            EXPECT_EQ(read_all(target), "new bytes");
        } else {
            ASSERT_FALSE(written.has_value());
            EXPECT_EQ(written.error(), c.error);
        }
        EXPECT_FALSE(has_temporary(folder.path()));
        if (c.check) c.check(folder.path(), target);
    }
    ::umask(old_mask);
}

TEST(ReplaceFileSafely, AWriteFailingMidwayKeepsTheOldBytes) {
    shell::testing::TempFolder folder;
    const fs::path target = folder.path() / "Report.pdf";
    write_all(target, "old", 0644);
    std::expected<fs::path, std::string> written;
    {
        testing::FileSizeLimit limit(1024);
        written = replace_file_safely(target, std::string(8192, 'x'));
    }
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error(), std::strerror(EFBIG));
    EXPECT_EQ(read_all(target), "old");
    EXPECT_FALSE(has_temporary(folder.path()));
}

TEST(ReplaceFileSafely, ALinkAnotherUserMadeIsRefusedWhereverItIsOnTheWay) {
    if (::getuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    // Their link as the target, the user's own link to a shared file they replaced by a link, and
    // their link as a folder on the way (a shared "out" leading into the user's own files).
    enum class Way { their_link, through_own_link, their_folder_link };
    for (const Way way : {Way::their_link, Way::through_own_link, Way::their_folder_link}) {
        SCOPED_TRACE(static_cast<int>(way));
        shell::testing::TempFolder folder;
        write_all(folder.path() / "notes.txt", "mine", 0600);
        fs::create_directory(folder.path() / "config");
        const fs::path theirs = folder.path() / (way == Way::their_folder_link ? "out" : "shared.pdf");
        fs::create_symlink(
            way == Way::their_folder_link ? folder.path() / "config" : folder.path() / "notes.txt", theirs);
        ASSERT_EQ(::lchown(theirs.c_str(), 65534, 65534), 0);
        fs::path target = theirs;
        if (way == Way::through_own_link) {
            target = folder.path() / "Report.pdf";
            fs::create_symlink("shared.pdf", target);
        } else if (way == Way::their_folder_link) {
            target = theirs / "Report.pdf";
        }
        auto written = replace_file_safely(target, "new bytes");
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error(), "the file is a link another user made");
        EXPECT_EQ(read_all(folder.path() / "notes.txt"), "mine");
        EXPECT_TRUE(fs::is_empty(folder.path() / "config"));
        EXPECT_FALSE(has_temporary(folder.path()));
    }
}

TEST(ExportPaths, ExtensionAndStem) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"/d/Report.PDF", "pdf", "/d/Report.PDF"}, {"/d/notes.txt", "epub", "/d/notes.epub"},
        {"/d/.notes", "pdf", "/d/.notes.pdf"},     {"/d/Report", "pdf", "/d/Report.pdf"},
        {"/d/book.txt", "pdf", "/d/book.pdf"},     {"/d/ÄRGER.İDML", "idml", "/d/ÄRGER.idml"},
        {"/d/x.ÉPUB", "épub", "/d/x.ÉPUB"},
    };
    for (const auto& [chosen, extension, expected] : cases)
        EXPECT_EQ(with_extension(chosen, extension), fs::path(expected)) << chosen;
    EXPECT_EQ(path_stem("/d/My Book.epub"), "My Book");
    EXPECT_EQ(path_stem("/d/.notes"), ".notes");
    EXPECT_EQ(path_stem("/"), "");
    EXPECT_EQ(path_stem("/d/a\xffz.pdf"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace quirel_app::editor
