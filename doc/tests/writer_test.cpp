#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <future>

#include "archive/zip_reader.hpp"
#include "base/json_write.hpp"
#include "doc/document_title.hpp"
#include "doc/durable_replace.hpp"
#include "doc/package_manifest.hpp"
#include "doc/package_writer.hpp"
#include "doc/tests/fixtures.hpp"
#include "texts/language.hpp"

namespace doc {
namespace {

using namespace fixtures;

mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

std::vector<std::string> folder_listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PackageManifest, VersionFollowsANewerFileOnly) {
    struct Case {
        bool newer;
        std::uint32_t version, min_reader, want_version, want_min;
    };
    const Case cases[] = {
        {false, 1, 1, 2, 2}, {false, 7, 5, 2, 2}, {true, 3, 2, 3, 2},
        {true, 4, 1, 4, 2},  {true, 5, 4, 5, 4},  {true, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        PackageContents contents;
        contents.newer = c.newer, contents.version = c.version, contents.min_reader = c.min_reader;
        const auto manifest = build_package_manifest(contents, 100);
        ASSERT_TRUE(manifest.has_value());
        EXPECT_EQ(manifest->version, c.want_version) << c.version;
        EXPECT_EQ(manifest->min_reader, c.want_min) << c.version;
    }
}

TEST(PackageManifest, RecordsPartsChunksTimesAndExtras) {
    PackageContents contents = sample_contents();
    contents.thumbnail = bytes_of("png");
    contents.extra.insert("future", base::json::Value(true));
    contents.part_extra["notes"].insert("note", base::json::Value("kept"));
    const auto& [id, chunk] = *contents.chunks.begin();
    contents.chunk_extra[id].insert("origin", base::json::Value("scan"));

    auto manifest = build_package_manifest(contents, 1000);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->format, "quirel");
    EXPECT_EQ(manifest->created, 1000u);
    EXPECT_EQ(manifest->modified, 1000u);
    EXPECT_EQ(manifest->parts.at("notes").size, std::string(R"({"text":"hello"})").size());
    EXPECT_TRUE(manifest->parts.at("notes").extra.contains("note"));
    const auto& info = manifest->chunks.at(doc_format::chunk_id_hex(id));
    EXPECT_EQ(info.kind, chunk.kind);
    EXPECT_EQ(info.size, chunk.bytes->size());
    EXPECT_TRUE(info.extra.contains("origin"));
    EXPECT_EQ(manifest->thumbnail, "thumbnail.png");
    EXPECT_TRUE(manifest->extra.contains("future"));

    contents.created = 500;
    manifest = build_package_manifest(contents, 2000);
    EXPECT_EQ(manifest->created, 500u);
    EXPECT_EQ(manifest->modified, 2000u);
}

TEST(PackageManifest, RefusesABadPartName) {
    PackageContents contents;
    contents.parts.emplace("Notes", base::json::Value(1));
    EXPECT_EQ(build_package_manifest(contents, 0).error(), ProjectFileError::damaged("bad part name Notes"));
}

TEST(PackageWriter, WritesTheEntriesInOrderWithTheirMethods) {
    TempDir dir;
    PackageContents contents = sample_contents();
    contents.others.emplace("extras/readme.txt", bytes_of("keep me"));
    contents.others.emplace("manifest.json", bytes_of("now a known name"));
    const ThumbnailSource source = [] { return std::optional(bytes_of("\x89PNG thumb")); };
    ASSERT_TRUE(write_document_package(dir / "a.qrld", contents, source, false).has_value());

    const auto zip = archive::ZipReader::open_file(dir / "a.qrld");
    ASSERT_TRUE(zip.has_value());
    std::vector<std::pair<std::string, std::uint16_t>> listed;
    for (const auto& entry : zip->entries()) listed.emplace_back(entry.name, entry.method);
    auto chunk = contents.chunks.begin();
    const std::string first_chunk =
        "chunks/" + doc_format::chunk_id_hex(chunk->first) + "." + chunk->second.kind;
    ++chunk;
    const std::string second_chunk =
        "chunks/" + doc_format::chunk_id_hex(chunk->first) + "." + chunk->second.kind;
    const auto method_of = [&](const doc_format::Chunk& c) {
        return c.kind == "jpg" ? archive::method_stored : archive::method_zstd;
    };
    const std::vector<std::pair<std::string, std::uint16_t>> expected = {
        {"mimetype", archive::method_stored},
        {"manifest.json", archive::method_deflate},
        {"document.json", archive::method_deflate},
        {"parts/notes.json", archive::method_deflate},
        {first_chunk, method_of(contents.chunks.begin()->second)},
        {second_chunk, method_of(chunk->second)},
        {"thumbnail.png", archive::method_stored},
        {"extras/readme.txt", archive::method_deflate},
    };
    EXPECT_EQ(listed, expected);

    const auto read_text = [&](std::string_view name) {
        const archive::Entry* entry = zip->find(name);
        std::string text(entry->size, '\0');
        (void)zip->read(*entry, std::as_writable_bytes(std::span(text)));
        return text;
    };
    EXPECT_EQ(read_text("mimetype"), "application/x-suite-quirel+zip");
    const std::string manifest = read_text("manifest.json");
    EXPECT_TRUE(manifest.starts_with("{\n  \"format\": \"quirel\",\n  \"version\": 2,")) << manifest;
    EXPECT_FALSE(manifest.ends_with("\n"));
    EXPECT_EQ(read_text("document.json"), base::json::write_compact(contents.document));
    EXPECT_EQ(contents.thumbnail, bytes_of("\x89PNG thumb"));
}

TEST(PackageWriter, ANewFileGetsTheUmasksPermissionsAndNoBackup) {
    TempDir dir;
    const mode_t old_mask = ::umask(027);
    PackageContents contents = sample_contents();
    const auto written = write_document_package(dir / "new.qrld", contents, nullptr, true);
    ::umask(old_mask);
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    EXPECT_EQ(mode_of(dir / "new.qrld"), 0640u);
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"new.qrld"});
}

TEST(PackageWriter, ReplacingKeepsPermissionsAndBacksUpThePreviousFile) {
    TempDir dir;
    write_file(dir / "doc.qrld", "previous");
    ::chmod((dir / "doc.qrld").c_str(), 0604);
    PackageContents contents = sample_contents();
    ASSERT_TRUE(write_document_package(dir / "doc.qrld", contents, nullptr, true).has_value());
    EXPECT_EQ(mode_of(dir / "doc.qrld"), 0604u);
    const auto backup = read_file(dir / "doc.bak.qrld");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(backup.data()), backup.size()), "previous");
    EXPECT_EQ(folder_listing(dir.path()), (std::vector<std::string>{"doc.bak.qrld", "doc.qrld"}));
    EXPECT_TRUE(archive::ZipReader::open_file(dir / "doc.qrld").has_value());
}

TEST(PackageWriter, RefusedSavesLeaveTheTargetAlone) {
    TempDir dir;
    write_file(dir / "locked.qrld", "previous");
    ::chmod((dir / "locked.qrld").c_str(), 0444);
    std::filesystem::create_directory(dir / "folder.qrld");
    write_file(dir / "bad.qrld", "previous");

    PackageContents contents = sample_contents();
    auto failed = write_document_package(dir / "locked.qrld", contents, nullptr, true);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().to_string(), "the file is read-only");
    EXPECT_EQ(failed.error().code(), std::errc::permission_denied);

    failed = write_document_package(dir / "folder.qrld", contents, nullptr, false);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().to_string(), "the target is a folder");
    EXPECT_EQ(failed.error().code(), std::errc::is_a_directory);

    contents.parts.emplace("Bad", base::json::Value(1));
    failed = write_document_package(dir / "bad.qrld", contents, nullptr, true);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().to_string(), "damaged: bad part name Bad");
    ASSERT_NE(failed.error().wrapped(), nullptr);

    EXPECT_EQ(folder_listing(dir.path()),
              (std::vector<std::string>{"bad.qrld", "folder.qrld", "locked.qrld"}));
    const auto kept = read_file(dir / "bad.qrld");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data()), kept.size()), "previous");
}

TEST(PackageWriter, APipeInTheDocumentsPlaceIsReplacedWithoutWaitingOnItOrTakingItsBits) {
    // Put there by whoever can write in the folder: a backup would read it until someone writes, and
    // its bits are theirs, such as writable by all or by nobody.
    for (const mode_t bits : {mode_t{0666}, mode_t{0444}}) {
        SCOPED_TRACE(bits);
        TempDir dir;
        const auto target = dir / "doc.qrld";
        ASSERT_EQ(::mkfifo(target.c_str(), bits), 0);
        ASSERT_EQ(::chmod(target.c_str(), bits), 0);
        const mode_t old_mask = ::umask(027);
        PackageContents contents = sample_contents();
        auto saved = std::async(std::launch::async,
                                [&] { return write_document_package(target, contents, nullptr, true); });
        const bool ended = saved.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!ended) ::close(::open(target.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go
        const auto written = saved.get();
        ::umask(old_mask);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(written.has_value()) << written.error().to_string();
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
        EXPECT_EQ(mode_of(target), 0640u);
        EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"doc.qrld"});
    }
}

TEST(PackageWriter, ALinkInTheDocumentsPlaceLendsItsFileNeitherToTheBackupNorItsBits) {
    // Left by whoever can write in the folder, leading to a file of the user's kept from others.
    TempDir dir;
    std::filesystem::create_directory(dir / "private");
    const auto kept = dir / "private" / "notes.txt";
    write_file(kept, "not for others");
    ::chmod(kept.c_str(), 0604);
    const auto target = dir / "doc.qrld";
    std::filesystem::create_symlink(kept, target);

    const mode_t old_mask = ::umask(027);
    PackageContents contents = sample_contents();
    const auto written = write_document_package(target, contents, nullptr, true);
    ::umask(old_mask);
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    EXPECT_EQ(folder_listing(dir.path()), (std::vector<std::string>{"doc.qrld", "private"}));
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(mode_of(target), 0640u);
    const auto left = read_file(kept);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(left.data()), left.size()), "not for others");
    EXPECT_EQ(mode_of(kept), 0604u);
}

TEST(PackageWriter, AMissingFolderFailsWithTheSystemsError) {
    TempDir dir;
    PackageContents contents = sample_contents();
    const auto failed = write_document_package(dir / "no" / "such.qrld", contents, nullptr, false);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().code(), std::errc::no_such_file_or_directory);
}

TEST(PackageWriter, AFolderLinkOnTheWayIsFollowedOnlyIfTheUsersOwn) {
    // A save, its backup and a journal write all go into the folder the link leads to.
    struct Case {
        const char* name;
        uid_t owner;
        bool journal;
    };
    const Case cases[] = {
        {"save through the user's link", ::getuid(), false},
        {"save through another user's link", 65534, false},
        {"journal through another user's link", 65534, true},
    };
    for (const Case& c : cases) {
        if (c.owner != ::getuid() && ::getuid() != 0) continue;  // another user's link needs root to make
        TempDir dir;
        std::filesystem::create_directory(dir / "real");
        ASSERT_TRUE(replace_file_durably(dir / "real" / "doc.qrld", std::string_view("old")));
        std::filesystem::create_directory_symlink(dir / "real", dir / "out");
        ASSERT_EQ(::lchown((dir / "out").c_str(), c.owner, c.owner), 0);
        PackageContents contents = sample_contents();
        const auto target = dir / "out" / "doc.qrld";
        const auto written = c.journal ? replace_file_durably(target, std::string_view("new"))
                                       : write_document_package(target, contents, nullptr, true);
        if (c.owner == ::getuid()) {
            ASSERT_TRUE(written.has_value()) << c.name << ": " << written.error().to_string();
            EXPECT_EQ(folder_listing(dir / "real"), (std::vector<std::string>{"doc.bak.qrld", "doc.qrld"}))
                << c.name;
            continue;
        }
        ASSERT_FALSE(written.has_value()) << c.name;
        EXPECT_EQ(written.error().to_string(), "the file is a link another user made") << c.name;
        EXPECT_EQ(folder_listing(dir / "real"), std::vector<std::string>{"doc.qrld"}) << c.name;
    }
}

TEST(BackupPath, PutsBakBeforeTheExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"/d/report.qrld", "/d/report.bak.qrld"},
        {"/d/a.b.qrld", "/d/a.b.bak.qrld"},
        {"/d/notes", "/d/notes.bak"},
        {"/d/.hidden", "/d/.hidden.bak"},
        {"plain.qrld", "plain.bak.qrld"},
        {"/d/end.", "/d/end.bak."},
    };
    for (const auto& [target, backup] : cases) EXPECT_EQ(backup_path(target).string(), backup);
}

TEST(DocumentTitle, IsTheFileNameOrUntitled) {
    texts::set_ui_language(texts::Language::English);
    const std::pair<std::string, std::string> cases[] = {
        {"/home/a/Report.qrld", "Report.qrld"},
        {"Report", "Report"},
        {"/home/a/folder/", "folder"},
        {"bad\xFFname", "bad\xEF\xBF\xBDname"},
        {"", "Untitled"},
        {"/", "Untitled"},
        {"/home/..", "Untitled"},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(document_title(path), title) << path;
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(document_title(""), "Unbenannt");
    texts::set_ui_language(texts::Language::English);
}

TEST(SyncPath, SkipsWhatCannotBeOpened) {
    TempDir dir;
    sync_path(dir.path());
    sync_path(dir / "missing");
}

}  // namespace
}  // namespace doc
