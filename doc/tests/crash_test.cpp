#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "doc/package_reader.hpp"
#include "doc/package_writer.hpp"
#include "doc/tests/fixtures.hpp"

namespace doc {
namespace {

using namespace fixtures;

// A document big enough that a save takes a while, told apart by its marker.
PackageContents marked_contents(std::uint8_t marker) {
    PackageContents contents;
    contents.document = json(fmt::format(R"({{"layout":{{}},"marker":{}}})", marker));
    for (std::uint8_t i = 0; i < 4; ++i) {
        auto bytes = jpeg_like(256 * 1024, static_cast<std::uint8_t>(marker * 16 + i));
        bytes[0] = marker;  // no longer a JPEG, so it is compressed
        doc_format::add_chunk(contents.chunks, "bin", shared_bytes(std::move(bytes)));
    }
    return contents;
}

// The marker of a complete, verified document file, or -1.
int marker_of(const std::filesystem::path& path, const PackageContents& first,
              const PackageContents& second) {
    const auto read = unpack_package_file(path, open_limits);
    if (!read) return -1;
    const base::json::Value* marker = read->contents.document.find("marker");
    if (marker == nullptr || !marker->is_u64()) return -1;
    const int value = static_cast<int>(marker->as_u64());
    const PackageContents& expected = value == 1 ? first : second;
    if (read->contents.chunks.size() != expected.chunks.size()) return -1;
    for (const auto& [id, chunk] : expected.chunks)
        if (!read->contents.chunks.contains(id)) return -1;
    return value;
}

TEST(PackageWriterCrash, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    TempDir dir;
    const auto target = dir / "doc.qrld";
    PackageContents first = marked_contents(1);
    PackageContents second = marked_contents(2);
    ASSERT_TRUE(write_document_package(target, first, nullptr, false).has_value());

    // A save in a child, killed after `delay` or, with none, left to finish; gives how long it ran.
    const auto save_in_child = [&](const PackageContents& next,
                                   std::optional<std::chrono::nanoseconds> delay) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            PackageContents copy = next;
            (void)write_document_package(target, copy, nullptr, true);
            ::_exit(0);
        }
        if (delay) {
            std::this_thread::sleep_for(*delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return std::chrono::steady_clock::now() - start;
    };
    const auto save_time = save_in_child(second, std::nullopt);
    ASSERT_EQ(marker_of(target, first, second), 2);
    int current = 2;

    constexpr int points = 40;
    for (int point = 0; point <= points; ++point) {
        // Spread the kills over the whole save, and a little past its end.
        save_in_child(current == 1 ? second : first, save_time * point / points * 11 / 10);

        const int found = marker_of(target, first, second);
        ASSERT_TRUE(found == 1 || found == 2) << "after a kill at point " << point;
        current = found;
        if (std::filesystem::exists(dir / "doc.bak.qrld")) {
            const int backup = marker_of(dir / "doc.bak.qrld", first, second);
            ASSERT_TRUE(backup == 1 || backup == 2) << "backup after a kill at point " << point;
        }
        // Whatever else the kill left is a hidden temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename();
            if (name == "doc.qrld" || name == "doc.bak.qrld") continue;
            EXPECT_TRUE(name.starts_with(".") && name.ends_with(".tmp")) << name;
            std::filesystem::remove(entry.path());
        }
    }
}

TEST(PackageWriterCrash, WhatASaveLeavesHalfWrittenIsNotOpenToOthers) {
    // A document the user keeps to themselves, in a folder others may look into.
    TempDir dir;
    const auto target = dir / "doc.qrld";
    PackageContents big = marked_contents(1);
    PackageContents small;
    small.document = json(R"({"layout":{}})");
    const mode_t old_mask = ::umask(022);
    ASSERT_TRUE(write_document_package(target, big, nullptr, false).has_value());
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const auto big_size = std::filesystem::file_size(target);

    // The new file cut short, and the backup of the old one.
    for (const auto& [contents, backup] : {std::pair{&big, false}, std::pair{&small, true}}) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Stopped by the kernel at the size limit, so the copy being written stays behind.
            const rlimit no_core{0, 0};
            const rlimit cut{big_size / 2, big_size / 2};
            ::setrlimit(RLIMIT_CORE, &no_core);
            ::setrlimit(RLIMIT_FSIZE, &cut);
            ::signal(SIGXFSZ, SIG_DFL);
            (void)write_document_package(target, *contents, nullptr, backup);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "backup " << backup;
        int left = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path() == target) continue;
            struct stat info {};
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 077, 0u) << entry.path().filename() << ", backup " << backup;
            std::filesystem::remove(entry.path());
            ++left;
        }
        EXPECT_GE(left, 1) << "backup " << backup;
    }
    ::umask(old_mask);
}

}  // namespace
}  // namespace doc
