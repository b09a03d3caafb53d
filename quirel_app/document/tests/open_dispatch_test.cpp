#include "quirel_app/document/open_dispatch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "doc/package_contents.hpp"
#include "doc/package_limits.hpp"
#include "doc/package_reader.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/document/document_session.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/document/tests/fixtures.hpp"

namespace quirel_app::document {
namespace {

using namespace fixtures;

void write_document_file(const std::filesystem::path& path) {
    const auto state = doc_format::document_from_layout(layout::model::default_styles({}));
    auto contents = doc::package_contents_from(doc_format::write_content(state, {}).value()).value();
    ASSERT_TRUE(doc::write_document_package(path, contents, nullptr, false).has_value());
}

void write_idml_file(const std::filesystem::path& path) {
    write_bytes(path, layout::idml::write_idml(layout::model::default_styles({})).value());
}

TEST(OpenRoute, IsDecidedByTheLastExtensionInLowerCase) {
    struct Case {
        const char* path;
        std::optional<OpenRoute> route;
    };
    const Case cases[] = {
        {"/d/Report.QRLD", OpenRoute::DocumentFile},
        {"/d/archive.tar.qrld", OpenRoute::DocumentFile},
        {"/d/a.qrld/", OpenRoute::DocumentFile},
        {"/d/Brochure.IdMl", OpenRoute::Idml},
        {"/d/Report.TXT", OpenRoute::TextDocument},
        {"/d/x.webarchive", OpenRoute::TextDocument},
        {"/d/.qrld", std::nullopt},
        {"/d/README", std::nullopt},
        {"/d/photo.jpg", std::nullopt},
        {"/d/paper.pdf", std::nullopt},
        {"/d/notes.", std::nullopt},
        {"/d/.txt", std::nullopt},
        {"/d/x.qrld/..", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(open_route(c.path), c.route) << c.path;
}

TEST(OpenFileDispatch, RefusesUnknownKindsWithoutTouchingTheFile) {
    // The folder does not exist: any read would fail with another refusal.
    for (const char* name : {".qrld", "README", "photo.jpg", "paper.pdf"})
        EXPECT_EQ(open_file_dispatch(std::filesystem::path("/no/such/folder") / name),
                  std::unexpected(doc::OpenErrorKind::unsupported()))
            << name;
}

TEST(OpenFileDispatch, EachRouteMakesItsKindOfSession) {
    TempDir dir;
    write_file(dir / "Notes.txt", "one\ntwo\n");
    write_idml_file(dir / "Brochure.idml");
    write_document_file(dir / "Report.qrld");

    struct Case {
        std::string file;
        std::string name;
        bool has_path;
        std::optional<std::size_t> saved;
        bool imported;
    };
    const Case cases[] = {
        {"Notes.txt", "Notes.qrld", false, std::nullopt, false},
        {"Brochure.idml", "Brochure.idml", true, 0, true},
        {"Report.qrld", "Report.qrld", true, 0, false},
    };
    for (const Case& c : cases) {
        auto session = open_file_dispatch(dir / c.file);
        ASSERT_TRUE(session.has_value()) << c.file << ": " << session.error().debug_string();
        EXPECT_EQ(session->display_name, c.name);
        EXPECT_EQ(session->file_path, c.has_path ? std::optional(dir / c.file) : std::nullopt) << c.file;
        EXPECT_EQ(session->history.saved_step, c.saved) << c.file;
        EXPECT_EQ(session->imported, c.imported) << c.file;
        ASSERT_EQ(session->history.steps.size(), 1u);
        EXPECT_EQ(session->history.current_step, 0u);
        EXPECT_EQ(session->history.steps[0].label.text(), "Opened");
        // Only a document file has a manifest whose record the next save keeps.
        EXPECT_EQ(session->package.created.has_value(), c.has_path && !c.imported) << c.file;
    }
}

TEST(OpenFileDispatch, TheFirstStepIsNamedInTheLanguageOfTheOpening) {
    TempDir dir;
    write_file(dir / "Notes.txt", "text");
    const LanguageScope german(texts::Language::German);
    const auto session = open_file_dispatch(dir / "Notes.txt");
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->history.steps.at(0).label.text(), "Geöffnet");
}

TEST(CheckDocumentIntegrity, ReadsAPackageVerifiedIntoATreeToo) {
    // As a journal restore hands it over: parsed, with no file path.
    TempDir dir;
    write_document_file(dir / "Report.qrld");
    auto package = doc::unpack_package(doc::fixtures::read_file(dir / "Report.qrld"), doc::open_limits);
    ASSERT_TRUE(package.has_value());
    ASSERT_FALSE(package->document_text.has_value());
    const auto session = check_document_integrity(std::move(*package), std::nullopt, "Report (recovered)");
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->display_name, "Report (recovered)");
    EXPECT_EQ(session->history.saved_step, 0u);
    EXPECT_FALSE(session->imported);
}

}  // namespace
}  // namespace quirel_app::document
