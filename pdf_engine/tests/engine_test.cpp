#include "pdf_engine/engine.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "pdf_engine/file_replace.hpp"
#include "pdf_engine/page_pictures.hpp"
#include "pdf_engine/tests/pdf_builder.hpp"
#include "pdf_engine/tests/tool_runner.hpp"

namespace pdf_engine {
namespace {

namespace fs = std::filesystem;

bool engine_ready() {
    static const bool ready = !Engine::process().start().has_value();
    return ready;
}

#define REQUIRE_ENGINE() \
    if (!engine_ready()) GTEST_SKIP() << Engine::process().start()->to_string()

TEST(PageBitmapSize, ScalesIntoTheLimits) {
    struct Case {
        float w, h;
        std::uint32_t dpi, pw, ph;
    };
    const Case cases[] = {
        {612, 792, 72, 612, 792},        {612, 792, 1200, 7201, 9319}, {612, 792, 2400, 7201, 9319},
        {14400, 14400, 300, 8192, 8192}, {612, 792, 10, 306, 396},     {0, 0, 72, 1, 1},
    };
    for (const Case& c : cases) {
        const auto size = page_bitmap_size(c.w, c.h, c.dpi);
        ASSERT_TRUE(size) << c.w << "x" << c.h << "@" << c.dpi;
        EXPECT_EQ(*size, (std::pair{c.pw, c.ph})) << c.w << "x" << c.h << "@" << c.dpi;
    }
    const auto nan = page_bitmap_size(std::numeric_limits<float>::quiet_NaN(), 100, 72);
    EXPECT_TRUE(nan || nan.error().is<PdfError::BitmapSizeNotAllowed>());
}

TEST(Engine, MissingLibraryIsReportedForEveryRequest) {
    Engine engine("/nonexistent/libpdfium.so");
    const auto first = open_pdf_document(engine, testing::simple_document());
    ASSERT_FALSE(first);
    EXPECT_TRUE(first.error().to_string().starts_with("the PDF engine is not available: "))
        << first.error().to_string();
    const auto second = close_pdf_document(engine, 1);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().to_string(), first.error().to_string());
}

TEST(Engine, ServesByPriorityThenSubmissionOrder) {
    REQUIRE_ENGINE();
    Engine& engine = Engine::process();
    std::mutex gate;
    gate.lock();
    std::mutex order_lock;
    std::vector<int> order;
    std::string thread_name;
    auto blocker =
        engine.submit<int>(0, [&](PdfEngine&, const std::atomic<bool>&) -> std::expected<int, PdfError> {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            thread_name = name;
            std::lock_guard hold(gate);
            return 0;
        });
    auto job = [&](int tag) {
        return [&, tag](PdfEngine&, const std::atomic<bool>&) -> std::expected<int, PdfError> {
            std::lock_guard guard(order_lock);
            order.push_back(tag);
            return tag;
        };
    };
    auto a = engine.submit<int>(2, job(1));
    auto b = engine.submit<int>(2, job(2));
    auto c = engine.submit<int>(0, job(3));
    gate.unlock();
    EXPECT_EQ(c.wait(), 3);
    EXPECT_EQ(b.wait(), 2);
    EXPECT_EQ(a.wait(), 1);
    EXPECT_EQ(blocker.wait(), 0);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(thread_name, "pdf-engine");
    EXPECT_TRUE(close_pdf_document(engine, 987654321));
}

TEST(Engine, OpenFailures) {
    REQUIRE_ENGINE();
    Engine& engine = Engine::process();
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", "the file is not a valid PDF document"},
        {"not a pdf at all", "the file is not a valid PDF document"},
    };
    for (const Case& c : cases) {
        const auto opened = open_pdf_document(engine, c.bytes);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().to_string(), c.text);
    }
    testing::PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    const auto empty = open_pdf_document(engine, b.finish_classic("/Root 1 0 R"));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().to_string(), "the document has no pages");
}

TEST(Engine, OpensAndRendersPagePictures) {
    REQUIRE_ENGINE();
    Engine& engine = Engine::process();
    const auto opened = open_pdf_document(engine, testing::simple_document("0 0 300000 200"));
    ASSERT_TRUE(opened) << opened.error().to_string();
    EXPECT_EQ(opened->page_sizes, (std::vector<std::pair<float, float>>{{200000, 200}}));
    EXPECT_FALSE(opened->encrypted);
    EXPECT_TRUE(close_pdf_document(engine, opened->document_id));

    const auto doc = open_pdf_document(engine, testing::simple_document());
    ASSERT_TRUE(doc) << doc.error().to_string();
    EXPECT_TRUE(doc->unrestricted);
    EXPECT_EQ(doc->print_level, 0);
    EXPECT_EQ(doc->page_sizes.front(), (std::pair{612.0f, 792.0f}));

    const fs::path dir = fs::temp_directory_path() / ("pdf_engine_render_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    PagePicturesRequest png{{0, 0},          {dir / "a.png", dir / "b.png", dir / "c.png"}, 36, false, true,
                            doc->document_id};
    EXPECT_EQ(export_page_pictures(engine, png), 2u);
    const std::string a = testing::read_file(dir / "a.png");
    ASSERT_TRUE(a.starts_with("\x89PNG"));
    EXPECT_EQ(a[25], 6);  // RGBA colour type
    EXPECT_FALSE(fs::exists(dir / "c.png"));

    PagePicturesRequest jpeg{{0}, {dir / "a.jpg"}, 72, true, true, doc->document_id};
    EXPECT_EQ(export_page_pictures(engine, jpeg), 1u);
    EXPECT_TRUE(testing::read_file(dir / "a.jpg").starts_with("\xFF\xD8\xFF"));
    if (testing::tool_available("convert")) {
        // Opaque white at the top left, the blue square at the bottom left.
        const auto corner =
            testing::run_tool("convert " + (dir / "a.jpg").string() + " -format '%[pixel:p{2,2}]' info:");
        EXPECT_NE(corner.output.find("srgb(255,255,255)"), std::string::npos) << corner.output;
        const auto square =
            testing::run_tool("convert " + (dir / "b.png").string() + " -format '%[pixel:p{10,390}]' info:");
        EXPECT_NE(square.output.find("srgba(0,0,255,1)"), std::string::npos) << square.output;
    }

    PagePicturesRequest missing_page{{3}, {dir / "x.png"}, 72, false, false, doc->document_id};
    EXPECT_EQ(export_page_pictures(engine, missing_page).error().to_string(), "page 3 does not exist");

    fs::create_directories(dir / "locked");
    const fs::path locked = dir / "locked" / "c.png";
    ASSERT_TRUE(write_file_replacing(locked, "old"));
    ::chmod(locked.c_str(), 0444);
    PagePicturesRequest third_fails{{0, 0, 0},       {dir / "1.png", dir / "2.png", locked}, 36, false, false,
                                    doc->document_id};
    const auto failed = export_page_pictures(engine, third_fails);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().to_string(),
              "2 files were written, then " + locked.string() + " failed: the file is read-only");

    EXPECT_TRUE(close_pdf_document(engine, doc->document_id));
    PagePicturesRequest closed{{0}, {dir / "z.png"}, 72, false, false, doc->document_id};
    EXPECT_EQ(export_page_pictures(engine, closed).error().to_string(), "the document is not open");
    fs::remove_all(dir);
}

TEST(Engine, CancelledExportWritesNothing) {
    REQUIRE_ENGINE();
    Engine& engine = Engine::process();
    const auto doc = open_pdf_document(engine, testing::simple_document());
    ASSERT_TRUE(doc);
    const fs::path file =
        fs::temp_directory_path() / ("pdf_engine_cancel_" + std::to_string(::getpid()) + ".png");
    std::atomic<bool> cancelled{true};
    auto reply = engine.submit<std::uint64_t>(2, [&](PdfEngine& state, const std::atomic<bool>&) {
        return export_page_pictures_on_engine(
            state, PagePicturesRequest{{0}, {file}, 72, false, false, doc->document_id}, cancelled);
    });
    const auto result = reply.wait();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "the request was cancelled");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(close_pdf_document(engine, doc->document_id));
}

TEST(Engine, AccessFlags) {
    struct Case {
        std::uint64_t p;
        std::int32_t r;
        bool editing_restricted, copying_restricted, unrestricted;
        std::uint8_t print;
    };
    const Case cases[] = {
        {0xFFFFFFFC, -1, false, false, true, 0},
        {0xFFFFFFFC, 3, false, false, true, 0},
        {4 | 16, 2, true, false, false, 0},
        {4 | 1024, 3, false, true, false, 1},
        {0, 2, true, true, false, 2},
    };
    for (const Case& c : cases) {
        const AccessFlags flags = access_flags(c.p, c.r);
        EXPECT_EQ(flags.editing_restricted, c.editing_restricted) << c.p;
        EXPECT_EQ(flags.copying_restricted, c.copying_restricted) << c.p;
        EXPECT_EQ(flags.unrestricted, c.unrestricted) << c.p;
        EXPECT_EQ(flags.print_level, c.print) << c.p;
    }
}

}  // namespace
}  // namespace pdf_engine
