#include <gtest/gtest.h>

#include <cerrno>

#include "doc/open_error.hpp"
#include "doc/project_file_error.hpp"
#include "texts/language.hpp"

namespace doc {
namespace {

TEST(ProjectFileErrors, DisplayTheirSentences) {
    const std::pair<ProjectFileError, std::string> cases[] = {
        {ProjectFileError::not_a_container(), "not a project file"},
        {ProjectFileError::wrong_format("folio"), "a project file of folio, not quirel"},
        {ProjectFileError::wrong_format(""), "a project file of , not quirel"},
        {ProjectFileError::too_new(3), "needs a newer version (format 3)"},
        {ProjectFileError::damaged("no manifest"), "damaged: no manifest"},
        {ProjectFileError::limit("9 entries"), "over a limit: 9 entries"},
        {ProjectFileError::migration(1, "too many pictures"),
         "could not upgrade from format 1: too many pictures"},
        {ProjectFileError::io(SystemError::from_errno(ENOENT, "no such file")), "no such file"},
        {ProjectFileError::part_missing("notes"), "damaged: part notes is missing"},
        {ProjectFileError::bad_part("notes", "eof"), "damaged: part notes: eof"},
        {ProjectFileError::bad_chunk_id("XY"), "damaged: chunk id XY"},
        {ProjectFileError::chunk_missing("ab"), "damaged: chunk ab is missing"},
        {ProjectFileError::bad_document("eof"), "damaged: document: eof"},
        {ProjectFileError::no_document(), "damaged: no document"},
        {ProjectFileError::bad_entry("a.txt", "bad crc"), "damaged: a.txt: bad crc"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(project_file_error_text(error), text);
}

TEST(ProjectFileErrors, DebugFormNamesVariantAndFields) {
    EXPECT_EQ(ProjectFileError::wrong_format("folio").debug_string(),
              R"(WrongFormat { found: "folio", expected: "quirel" })");
    EXPECT_EQ(ProjectFileError::too_new(3).debug_string(), "TooNew { needs: 3 }");
    EXPECT_EQ(OpenErrorKind::unreadable("gone").debug_string(), R"(Unreadable("gone"))");
}

TEST(ProjectFileErrors, WrappedInASystemErrorKeepTheirText) {
    const SystemError wrapped = SystemError::wrapping(ProjectFileError::damaged("bad part name X"));
    EXPECT_EQ(wrapped.to_string(), "damaged: bad part name X");
    ASSERT_NE(wrapped.wrapped(), nullptr);
    EXPECT_EQ(*wrapped.wrapped(), ProjectFileError::damaged("bad part name X"));
}

TEST(OpenErrorKinds, FollowTheError) {
    EXPECT_EQ(open_error_kind(ProjectFileError::not_a_container()), OpenErrorKind::damaged());
    EXPECT_EQ(open_error_kind(ProjectFileError::limit("x")), OpenErrorKind::damaged());
    EXPECT_EQ(open_error_kind(ProjectFileError::migration(1, "x")), OpenErrorKind::damaged());
    EXPECT_EQ(open_error_kind(ProjectFileError::wrong_format("x")), OpenErrorKind::other_app());
    EXPECT_EQ(open_error_kind(ProjectFileError::too_new(3)), OpenErrorKind::newer());
    EXPECT_EQ(open_error_kind(ProjectFileError::io(SystemError::from_errno(EACCES, "permission denied"))),
              OpenErrorKind::unreadable("permission denied"));
}

TEST(OpenErrorKinds, ShowTheSentenceOfTheInterfaceLanguage) {
    texts::set_ui_language(texts::Language::English);
    EXPECT_EQ(OpenErrorKind::unreadable("permission denied").message(),
              "This file can\u2019t be opened. It may be damaged. (permission denied)");
    EXPECT_EQ(OpenErrorKind::newer().message(),
              "This file was made by a newer version. Update the app to open it.");
    texts::set_ui_language(texts::Language::French);
    EXPECT_EQ(OpenErrorKind::too_large().message(), "Le fichier est trop volumineux.");
    texts::set_ui_language(texts::Language::English);
}

TEST(RefusalLog, EscapesNamesTakenFromTheFile) {
    EXPECT_EQ(refusal_log_line(ProjectFileError::damaged("a\nb twice")),
              "a quirel file was refused: damaged: a\\x0ab twice");
    EXPECT_EQ(escape_for_log("caf\xC3\xA9 \xFF\\"), "caf\xC3\xA9 \\xff\\\\");
}

}  // namespace
}  // namespace doc
