#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "doc/package_writer.hpp"
#include "doc/tests/fixtures.hpp"

namespace doc {
namespace {

using namespace fixtures;

void age_by_an_hour(const std::filesystem::path& path) {
    timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::vector<std::string> hidden_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name != "Book.qrld") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What saves killed halfway left beside a document goes with its next save; only that. A file of
// the same name whose save may still be alive (locked, or touched lately), or that is not a document
// being written, or that is reached through a link or another name, stays.
TEST(StaleTemporaries, ASaveRemovesWhatDeadSavesLeftAndNothingElse) {
    TempDir dir;
    PackageContents contents = sample_contents();
    ASSERT_TRUE(write_document_package(dir / "Book.qrld", contents, nullptr, false).has_value());
    const std::string document = [&] {
        const auto bytes = read_file(dir / "Book.qrld");
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2);
    }();
    const auto half_save = [&](const std::filesystem::path& path) {
        write_file(path, document);
        age_by_an_hour(path);
    };
    TempDir elsewhere;
    half_save(elsewhere / "kept.qrld");
    int live_lock = -1;

    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".aB3dE9.tmp", half_save, true},
        {".Zz0000.tmp", half_save, true},
        {".fresh0.tmp",
         [&](const auto& path) { write_file(path, document); },  // an older build's save, maybe alive
         false},
        {".locked.tmp",
         [&](const auto& path) {
             half_save(path);
             live_lock = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(live_lock, LOCK_EX), 0);
         },
         false},
        {".notdoc.tmp",
         [&](const auto& path) {
             write_file(path, "PK\x03\x04 some other program's archive, long enough to be compared");
             age_by_an_hour(path);
         },
         false},
        {".empty0.tmp",
         [&](const auto& path) {
             write_file(path, "");  // killed before the first bytes were written
             age_by_an_hour(path);
         },
         true},
        {".empty1.tmp", [&](const auto& path) { write_file(path, ""); }, false},
        {".linked.tmp",
         [&](const auto& path) {
             std::filesystem::create_symlink(elsewhere / "kept.qrld", path);
             age_by_an_hour(path);
         },
         false},
        {".second.tmp",
         [&](const auto& path) { std::filesystem::create_hard_link(elsewhere / "kept.qrld", path); }, false},
        {".folder.tmp",
         [&](const auto& path) {
             std::filesystem::create_directory(path);
             age_by_an_hour(path);
         },
         false},
        {".seven00.tmp", half_save, false},
        {".short.tmp", half_save, false},
        {"visible.tmp", half_save, false},
        {".ab-def.tmp", half_save, false},
        {".abcdef.tmp.qrld", half_save, false},
    };
    for (const Case& c : cases) c.plant(dir / c.name);
    if (::getuid() == 0) {
        half_save(dir / ".theirs.tmp");
        ASSERT_EQ(::lchown((dir / ".theirs.tmp").c_str(), 65534, 65534), 0);
    }

    ASSERT_TRUE(write_document_package(dir / "Book.qrld", contents, nullptr, false).has_value());
    std::vector<std::string> left;
    for (const Case& c : cases)
        if (!c.removed) left.push_back(c.name);
    if (::getuid() == 0) left.push_back(".theirs.tmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(hidden_names(dir.path()), left);
    EXPECT_EQ(read_file(elsewhere / "kept.qrld").size(), document.size());
    ::close(live_lock);
}

// On a full disk the space a dead save took is what the next one needs: it is freed before the
// write, so a save that fails on the way has tidied all the same.
TEST(StaleTemporaries, AreRemovedBeforeTheSaveWrites) {
    TempDir dir;
    PackageContents contents = sample_contents();
    ASSERT_TRUE(write_document_package(dir / "Book.qrld", contents, nullptr, false).has_value());
    std::filesystem::copy_file(dir / "Book.qrld", dir / ".dead00.tmp");
    age_by_an_hour(dir / ".dead00.tmp");
    contents.parts.emplace("Bad", base::json::Value(1));
    ASSERT_FALSE(write_document_package(dir / "Book.qrld", contents, nullptr, false).has_value());
    EXPECT_TRUE(hidden_names(dir.path()).empty());
}

}  // namespace
}  // namespace doc
