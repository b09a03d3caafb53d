#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "doc/package_writer.hpp"
#include "quirel_app/editor/save_order.hpp"
#include "quirel_app/editor/saving/autosave.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/saving/thumbnails.hpp"

// What the editor's background jobs do off the main thread. Each owns what it was given and hands its
// result, failure included, back to the task that spawned it.
namespace quirel_app::editor {

// The pages' thumbnails, in page order.
ThumbnailResults render_thumbnails_job(const PageScenes& pages,
                                       const std::shared_ptr<layout::scene::RasterCache>& cache);

// One journal write of one document, handed back with its outcome.
JournalOutcome write_journal_job(doc::BackgroundJournalWrite write);

using PackageWriter = std::function<std::expected<void, doc::SystemError>(
    const std::filesystem::path&, doc::PackageContents&, const doc::ThumbnailSource&, bool backup)>;

// A document file to write, in its turn among the saves of its document.
struct PackageWrite {
    std::filesystem::path path;
    doc::PackageContents contents;
    doc::ThumbnailSource thumbnail;
    bool backup = false;
    PackageWriter writer;
    std::shared_ptr<SaveOrder> order;
    std::uint64_t ticket = 0;
};

// Waits for the earlier saves of the document, then writes; the next save's turn comes however this
// one ends.
SaveResult write_package_job(PackageWrite write);

}  // namespace quirel_app::editor
