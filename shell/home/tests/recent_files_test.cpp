#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <future>
#include <limits>
#include <thread>

#include <fmt/format.h>

#include "doc/package_reader.hpp"
#include "doc/package_writer.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/home/recent_checks.hpp"
#include "shell/home/recent_dates.hpp"
#include "shell/home/start_actions.hpp"
#include "shell/home/tests/home_fixture.hpp"
#include "shell/sample_document_file.hpp"
#include "shell/samples.hpp"
#include "shell/tests/png_fixture.hpp"
#include "shell/tests/temp_folder.hpp"
#include "texts/language.hpp"

namespace shell::home::view {
namespace {

using Kind = RecentFileStatus::Kind;
using testing::HomeHarness;

// Budapest local time as a file time.
FileTime budapest(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return {static_cast<std::int64_t>(std::mktime(&local)), 0};
}

struct Budapest {
    platform::testing::EnvironmentGuard zone{"TZ", "Europe/Budapest"};
    Budapest() { ::tzset(); }
    ~Budapest() {
        texts::set_ui_language(texts::Language::English);
        ::tzset();
    }
};

RecentFileStatus present(std::int64_t seconds) {
    return {Kind::Present, FileTime{seconds, 0}};
}

TEST(RecentDates, LabelsInTheLocalZone) {
    Budapest zone;
    struct Case {
        FileTime now;
        FileTime changed;
        const char* english;
        const char* hungarian;
    };
    const Case cases[] = {
        {budapest(2026, 6, 10, 12, 0), budapest(2026, 6, 10, 9, 5), "Today, 09:05", "Ma, 09:05"},
        {budapest(2026, 6, 10, 12, 0), budapest(2026, 6, 9, 23, 59), "Yesterday, 23:59", "Tegnap, 23:59"},
        {budapest(2026, 1, 1, 8, 0), budapest(2025, 12, 31, 23, 59), "Yesterday, 23:59", "Tegnap, 23:59"},
        {budapest(2024, 3, 1, 8, 0), budapest(2024, 2, 29, 10, 0), "Yesterday, 10:00", "Tegnap, 10:00"},
        {budapest(2026, 6, 10, 12, 0), budapest(2026, 3, 5, 10, 0), "5 Mar", "márc. 5."},
        {budapest(2026, 6, 10, 12, 0), budapest(2023, 3, 5, 10, 0), "5 Mar 2023", "2023. márc. 5."},
        // A day after today never reads as today or yesterday.
        {budapest(2026, 6, 10, 12, 0), budapest(2026, 6, 11, 10, 0), "11 Jun", "jún. 11."},
    };
    for (const Case& c : cases) {
        const auto clock = [now = c.now] { return now; };
        texts::set_ui_language(texts::Language::English);
        EXPECT_EQ(date_label(c.changed, clock), c.english);
        texts::set_ui_language(texts::Language::Hungarian);
        EXPECT_EQ(date_label(c.changed, clock), c.hungarian);
    }
    EXPECT_FALSE(date_label({std::numeric_limits<std::int64_t>::max(), 0}, [] { return FileTime{0, 0}; }));
}

TEST(RecentDates, TypeLabelsAndSubtitles) {
    EXPECT_EQ(file_type_label("report.final.docx"), "DOCX");
    EXPECT_EQ(file_type_label(".profile"), "");
    EXPECT_EQ(file_type_label("README"), "");
    EXPECT_EQ(file_type_label(".."), "");
    EXPECT_EQ(recent_subtitle("", "Today, 09:05"), "Today, 09:05");
    EXPECT_EQ(recent_subtitle("Letters", std::nullopt), "Letters");
    EXPECT_EQ(recent_subtitle("Letters", "5 Mar"), "Letters, 5 Mar");
    EXPECT_EQ(path_key("/a//b/"), path_key("/a/b"));
}

TEST(RecentDates, TheStatCallFindsTimesAndAbsence) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "home-stat";
    std::filesystem::create_directories(folder);
    const auto file = folder / "a.qrld";
    { std::ofstream(file) << "x"; }
    const RecentFileStatus found = read_modified_time(file);
    EXPECT_EQ(found.kind, Kind::Present);
    EXPECT_TRUE(found.modified);
    EXPECT_EQ(read_modified_time(folder / "gone.qrld").kind, Kind::Missing);
    // A component that is a file, not a folder.
    EXPECT_EQ(read_modified_time(file / "inside").kind, Kind::Missing);
    std::filesystem::remove_all(folder);
}

TEST(RecentChecks, ADeletedFileDropsOutAtTheRecheck) {
    HomeHarness h;
    h.content().recent = {"/docs/a.qrld", "/docs/b.qrld"};
    h.redraw();
    // Listed at once, before any check has finished.
    EXPECT_TRUE(h.has("recent-1"));
    ASSERT_EQ(h.work->checks.size(), 2u);
    h.finish_checks(present(100));
    EXPECT_NE(h.texts_under("recent-0").find("a.qrld"), std::string::npos);

    // Redraws within 2 seconds ask for nothing.
    h.redraw();
    EXPECT_TRUE(h.work->checks.empty());
    h.kit->clock->advance(std::chrono::seconds(2));
    h.redraw();
    ASSERT_EQ(h.work->checks.size(), 2u);
    auto a = std::move(h.work->checks.front().path == "/docs/a.qrld" ? h.work->checks.front()
                                                                     : h.work->checks.back());
    a.done(h.app(), {Kind::Missing, std::nullopt});
    h.app().run_until_idle();
    EXPECT_FALSE(h.has("recent-1"));
    EXPECT_NE(h.texts_under("recent-0").find("b.qrld"), std::string::npos);
}

TEST(RecentChecks, RequestsDuringACheckGiveOneMoreAndSameResultsDoNotRedraw) {
    HomeHarness h;
    h.content().recent = {"/docs/a.qrld"};
    h.redraw();
    ASSERT_EQ(h.work->checks.size(), 1u);
    h.change([](StartScreen& s, gui::Context<StartScreen>& cx) {
        for (int i = 0; i < 5; ++i) check_recent_file(s, "/docs/a.qrld", cx);
    });
    ASSERT_EQ(h.work->checks.size(), 1u);
    h.finish_checks(present(100));
    EXPECT_EQ(h.work->checks.size(), 1u);

    const int renders = h.content().renders;
    h.finish_checks(present(100));
    EXPECT_EQ(h.content().renders, renders);
    EXPECT_TRUE(h.work->checks.empty());
}

TEST(RecentChecks, APrunedPathsResultMakesNoEntry) {
    HomeHarness h;
    h.content().recent = {"/docs/a.qrld"};
    h.redraw();
    ASSERT_EQ(h.work->checks.size(), 1u);
    h.content().recent.clear();
    h.redraw();
    h.finish_checks(present(100));
    EXPECT_TRUE(h.state().recent_statuses.empty());
    EXPECT_TRUE(h.has("recent-empty"));
}

TEST(RecentThumbnails, AnOldStampFinishingLastIsDropped) {
    HomeHarness h;
    h.content().recent = {"/docs/a.qrld"};
    h.redraw();
    h.finish_checks(present(100));
    ASSERT_EQ(h.work->loads.size(), 1u);
    auto first = std::move(h.work->loads.front());
    h.work->loads.pop_front();

    h.kit->clock->advance(std::chrono::seconds(2));
    h.redraw();
    h.finish_checks(present(200));
    ASSERT_EQ(h.work->loads.size(), 1u);
    auto second = std::move(h.work->loads.front());
    h.work->loads.pop_front();

    auto newer = std::make_shared<gui::Image>(gui::Image{2, 2, std::vector<std::uint32_t>(4, 0xff0000ffu)});
    auto older = std::make_shared<gui::Image>(gui::Image{2, 2, std::vector<std::uint32_t>(4, 0xff00ff00u)});
    second.done(h.app(), newer);
    first.done(h.app(), older);
    h.app().run_until_idle();
    const ThumbnailEntry& entry = h.state().thumbnails.at(path_key("/docs/a.qrld"));
    EXPECT_EQ(entry.state, ThumbnailEntry::State::Loaded);
    EXPECT_EQ(entry.picture, newer);
    EXPECT_EQ(entry.stamp, (FileTime{200, 0}));
}

TEST(RecentActions, MenuRevealAndForget) {
    HomeHarness h;
    const std::filesystem::path odd = "/home/ana/it's; rm -rf ~/Notes.qrld";
    h.content().recent = {odd};
    h.redraw();
    ASSERT_TRUE(h.input().click("recent-0", gui::MouseButton::Right));
    const std::string menu = h.texts_under("context-menu-recent-0-menu");
    EXPECT_EQ(menu, "Open|Show in Folder|Remove from list");

    auto items = recent_context_menu(odd, h.state().services);
    ASSERT_EQ(items.size(), 3u);
    items[1].on_select(h.window(), h.app());
    EXPECT_EQ(h.work->revealed, std::vector<std::filesystem::path>{odd});
    items[2].on_select(h.window(), h.app());
    EXPECT_EQ(h.content().forgotten, std::vector<std::filesystem::path>{odd});
    items[0].on_select(h.window(), h.app());
    EXPECT_EQ(h.content().opened.back(), std::vector<std::filesystem::path>{odd});
}

TEST(RecentActions, SeeAllClearAndTheEmptyBox) {
    HomeHarness h(testing::application_lists(), {1400, 880});
    for (int i = 0; i < 9; ++i) h.content().recent.push_back("/docs/f" + std::to_string(i) + ".qrld");
    h.redraw();
    EXPECT_TRUE(h.has("recent-7"));
    EXPECT_FALSE(h.has("recent-8"));
    ASSERT_TRUE(h.input().click("recent-all"));
    EXPECT_TRUE(h.has("recent-8"));
    EXPECT_EQ(h.texts_under("recent-all"), "Show fewer");
    ASSERT_TRUE(h.input().click("clear-recent"));
    EXPECT_EQ(h.host->cleared, 1);
    EXPECT_TRUE(h.has("recent-empty"));
    EXPECT_FALSE(h.has("clear-recent"));
    EXPECT_NE(h.texts_under("recent-empty").find("Ctrl+O"), std::string::npos);
}

}  // namespace
}  // namespace shell::home::view

namespace shell::home::view {
namespace {

std::optional<std::vector<std::uint8_t>> any_bytes_give_a_png(base::RegularFile) {
    return shell::testing::png_of(4, 4);
}

// Another program saving over the document cuts it to half while the start screen reads it.
std::optional<std::vector<std::uint8_t>> cut_under_the_reader(base::RegularFile file) {
    const int writer = ::open(fmt::format("/proc/self/fd/{}", file.fd()).c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(writer, 0);
    EXPECT_EQ(::ftruncate(writer, static_cast<off_t>(file.size() / 2)), 0);
    ::close(writer);
    return shell::file_thumbnail(std::move(file));
}

TEST(RecentThumbnails, TheLoadReadsTheDocumentThroughTheReader) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "home-thumbnails";
    std::filesystem::create_directories(folder);
    const auto text = folder / "notes.qrld";
    { std::ofstream(text) << "not a document container"; }
    const auto empty = folder / "empty.qrld";
    { std::ofstream out(empty); }
    // Not a container: the application's reader finds no "thumbnail.png".
    EXPECT_EQ(load_thumbnail(text, &shell::file_thumbnail), nullptr);
    EXPECT_EQ(load_thumbnail(folder / "gone.qrld", &any_bytes_give_a_png), nullptr);
    EXPECT_EQ(load_thumbnail(empty, &any_bytes_give_a_png), nullptr);
    EXPECT_EQ(load_thumbnail(folder, &any_bytes_give_a_png), nullptr);
    const auto picture = load_thumbnail(text, &any_bytes_give_a_png);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 4);

    // A pipe put in a document's place by whoever can write in its folder: no thumbnail, and no wait
    // for a writer that never comes.
    const auto pipe = folder / "pipe.qrld";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto loaded = std::async(std::launch::async, [&] { return load_thumbnail(pipe, &any_bytes_give_a_png); });
    const bool ended = loaded.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go
    EXPECT_TRUE(ended);
    EXPECT_EQ(loaded.get(), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(RecentThumbnails, ADocumentCutShortWhileReadHasNoThumbnail) {
    shell::testing::TempFolder folder;
    const auto path = folder / "book.qrld";
    auto package = doc::unpack_package(shell::sample_document_file(), doc::open_limits);
    ASSERT_TRUE(package);
    ASSERT_TRUE(doc::write_document_package(
        path, package->contents, [] { return std::optional(shell::testing::png_of(6, 3)); }, false));
    const auto whole = load_thumbnail(path, &shell::file_thumbnail);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width, 6);
    EXPECT_EQ(load_thumbnail(path, &cut_under_the_reader), nullptr);
}

}  // namespace
}  // namespace shell::home::view

namespace shell::home::view {
namespace {

TEST(RecentChecks, TheRealServicesAnswerOnTheUiThread) {
    gui::App app;
    const HomeServices services = background_services();
    const auto folder = std::filesystem::path(::testing::TempDir()) / "home-services";
    std::filesystem::create_directories(folder);
    std::optional<RecentFileStatus> status;
    bool loaded = false;
    const std::thread::id ui = std::this_thread::get_id();
    services.check_status(
        folder / "gone.qrld",
        [&](gui::App&, RecentFileStatus found) {
            EXPECT_EQ(std::this_thread::get_id(), ui);
            status = found;
        },
        app);
    services.load_thumbnail(
        folder / "gone.qrld", nullptr,
        [&](gui::App&, std::shared_ptr<const gui::Image> picture) {
            EXPECT_EQ(picture, nullptr);
            loaded = true;
        },
        app);
    for (int i = 0; i < 500 && !(status && loaded); ++i) {
        app.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        app.run_until_idle();
    }
    ASSERT_TRUE(status);
    EXPECT_EQ(status->kind, Kind::Missing);
    EXPECT_TRUE(loaded);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace shell::home::view
