#include "quirel_app/editor/listeners/dropped_files.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::listeners {
namespace {

struct DroppedFiles : testing::EditorFixture {
    void drop(std::vector<std::filesystem::path> paths) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { on_files_dropped(e, paths, w, cx); });
    }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& state = h.app.global<ui::ToastState>();
        return state.current ? state.current->message : std::string();
    }
};

TEST_F(DroppedFiles, DocumentsOpenLibraryItemsAndOtherFilesArePlaced) {
    const auto document = folder.path() / "Report.QRLD";
    std::ofstream(document) << "x";
    drop({document});
    EXPECT_EQ(log->opens, 1);
    EXPECT_EQ(read().tabs.size(), 1u);

    std::ofstream(folder.path() / "Broken.qrlm") << "{";
    drop({folder.path() / "Broken.qrlm"});
    EXPECT_EQ(toast(), "“Broken.qrlm” cannot be read as a library item.");

    // A page document, then a file of no usable kind: the document opens, the other is refused.
    drop({folder.path() / "Other.idml", folder.path() / "archive.zip"});
    EXPECT_EQ(log->opens, 2);
    EXPECT_EQ(
        toast(),
        "This kind of file can’t be used here. Try a page document, IDML, DOCX, RTF, Markdown, text, or a "
        "picture.");
}

TEST_F(DroppedFiles, AnUnusableKindIsRefusedEvenWithNoDocumentOpen) {
    ASSERT_TRUE(read().tabs.empty());
    drop({folder.path() / "movie.mp4"});
    EXPECT_NE(toast(), "");
    EXPECT_EQ(log->opens, 0);
}

}  // namespace
}  // namespace quirel_app::editor::listeners
