#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/document/open_refusal.hpp"
#include "quirel_app/document/tests/fixtures.hpp"

namespace quirel_app::document {
namespace {

using namespace fixtures;

const std::string damaged = "This file can\u2019t be opened. It may be damaged.";

TEST(OpenErrorText, EachRefusalHasItsSentence) {
    const std::pair<doc::OpenErrorKind, std::string> cases[] = {
        {doc::OpenErrorKind::damaged(), damaged},
        {doc::OpenErrorKind::newer(), "This file was made by a newer version. Update the app to open it."},
        {doc::OpenErrorKind::other_app(), "This file belongs to another app of the suite."},
        {doc::OpenErrorKind::unsupported(),
         "This kind of file can\u2019t be used here. Try a quirel document, IDML, DOCX, RTF, Markdown, text, "
         "or a "
         "picture."},
        {doc::OpenErrorKind::too_large(), "The file is too large."},
        {doc::OpenErrorKind::unreadable("disk on fire"), damaged + " (disk on fire)"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(open_error_text(error), text) << error.debug_string();
}

TEST(OpenErrorText, AFileRemovedBeforeOpeningGivesTheSystemsReasonAndNoLine) {
    TempDir dir;
    const LogCapture log;
    const auto opened = open_file_dispatch(dir / "gone.qrld");
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(open_error_text(opened.error()),
              damaged + " (" + std::generic_category().message(ENOENT) + ")");
    EXPECT_TRUE(log.messages().empty());
}

TEST(OpenErrorText, FollowsTheLanguageOfTheMomentItIsShown) {
    const auto opened = open_file_dispatch("/no/such/photo.jpg");
    ASSERT_FALSE(opened.has_value());
    const LanguageScope german(texts::Language::German);
    EXPECT_TRUE(open_error_text(opened.error()).starts_with("Diese Art von Datei"))
        << open_error_text(opened.error());
}

TEST(OpenFileDispatch, FifosAreRefusedWithoutBlocking) {
    TempDir dir;
    for (const char* name : {"notes.txt", "b.idml", "x.qrld"}) {
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
        EXPECT_EQ(open_file_dispatch(dir / name),
                  std::unexpected(doc::OpenErrorKind::unreadable("not a regular file")))
            << name;
    }
}

TEST(IdmlRoute, TooLargeIsJudgedBeforeReading) {
    TempDir dir;
    write_sparse(dir / "big.idml", idml_size_limit + 1);
    EXPECT_EQ(open_file_dispatch(dir / "big.idml"), std::unexpected(doc::OpenErrorKind::too_large()));
}

TEST(IdmlRoute, ADamagedPackageIsLogged) {
    TempDir dir;
    write_file(dir / "b.idml", "PK\x03\x04 not really");
    const LogCapture log;
    EXPECT_EQ(open_file_dispatch(dir / "b.idml"), std::unexpected(doc::OpenErrorKind::damaged()));
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "an IDML file was refused: the file is not an IDML file or is damaged"});
}

}  // namespace
}  // namespace quirel_app::document
