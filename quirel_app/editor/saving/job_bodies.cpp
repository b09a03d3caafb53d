#include "quirel_app/editor/saving/job_bodies.hpp"

namespace quirel_app::editor {

ThumbnailResults render_thumbnails_job(const PageScenes& pages,
                                       const std::shared_ptr<layout::scene::RasterCache>& cache) {
    return render_thumbnails(pages, *cache);
}

JournalOutcome write_journal_job(doc::BackgroundJournalWrite write) {
    auto result = doc::run_background_journal(write);
    return JournalOutcome{std::move(write), std::move(result)};
}

SaveResult write_package_job(PackageWrite write) {
    write.order->wait_turn(write.ticket);
    struct Turn {
        SaveOrder& order;
        std::uint64_t ticket;
        ~Turn() { order.done(ticket); }
    } turn{*write.order, write.ticket};
    return write.writer(write.path, write.contents, write.thumbnail, write.backup);
}

}  // namespace quirel_app::editor
