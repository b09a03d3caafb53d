#include "quirel_app/editor/saving/restore_journal.hpp"

#include <fstream>
#include <iterator>

#include "base/log.hpp"
#include "quirel_app/editor/saving/revert.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"
#include "texts/areas/undo.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor {
namespace {

std::string contents_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put_on_layer(std::vector<layout::model::Item>& items, layout::model::Id layer) {
    for (auto& item : items) {
        item.layer = layer;
        if (auto* group = std::get_if<layout::model::Group>(&item.kind)) put_on_layer(group->items, layer);
    }
}

// The sample's table, and a picture frame 14 showing picture 40 on the last page, every item on the
// document's layer as a read document has them.
doc_format::DocumentState kept_state() {
    doc_format::DocumentState state = testing::sample_state();
    layout::model::PictureAsset asset;
    asset.id = 40;
    asset.data = std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 4};
    state.layout.assets.push_back(asset);
    layout::model::Item picture = testing::shape(14);
    layout::model::ImageFrame frame;
    frame.asset = 40;
    picture.kind = frame;
    state.layout.pages.make_mut(2).items = layout::model::ItemList(std::vector{picture});
    state.layout.next_id = 777;
    const layout::model::Id layer = state.layout.layers.at(0).id;
    for (std::size_t page = 0; page < state.layout.pages.size(); ++page)
        put_on_layer(state.layout.pages.make_mut(page).items.make_mut(), layer);
    for (auto& master : state.layout.masters) {
        put_on_layer(master.left.items.make_mut(), layer);
        put_on_layer(master.right.items.make_mut(), layer);
    }
    return state;
}

// Journals kept in a session folder of an earlier run, whose lock is free again.
struct Restore : testing::SavingFixture {
    std::filesystem::path recovery = folder.path() / "recovery";
    std::filesystem::path original = folder.path() / "Brochure.qrld";
    doc_format::DocumentState kept = kept_state();
    std::vector<std::string> warnings;

    Restore() {
        std::ofstream(original) << "the file on disk";
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            if (level == base::LogLevel::Warn)
                warnings.push_back("[WARN " + std::string(target) + "] " + std::string(message));
        });
    }
    ~Restore() override { base::set_log_sink({}); }

    doc::RecoveryEntry keep_journal() {
        auto claimed = doc::claim_session_folder(recovery);
        EXPECT_TRUE(claimed);
        if (!claimed) return {};
        auto ours = doc::install_recovery_folder(std::move(claimed));
        std::vector<doc::DocumentSession> sessions(1);
        sessions[0].history = doc::new_document_history(kept, &texts::UndoTexts::undo_opened);
        sessions[0].history.saved_step.reset();
        sessions[0].display_name = "Brochure.qrld";
        sessions[0].file_path = original;
        sessions[0].autosave.session_number = 1;
        EXPECT_EQ(doc::autosave_session(sessions, 0, std::chrono::steady_clock::now()),
                  doc::AutosaveOutcome::Written);
        // Dropping the earlier run's folder lets its lock go, as the end of that run did.
        doc::install_recovery_folder(std::move(ours));
        auto gathered = doc::scan_recovery_folder(recovery);
        EXPECT_EQ(gathered.entries.size(), 1u);
        return gathered.entries.empty() ? doc::RecoveryEntry{} : gathered.entries[0];
    }
    // Through "Open the Copy" of the recovery prompt, with the restore installed.
    void restore(const doc::RecoveryEntry& entry) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            auto services = std::make_shared<EditorServices>(*e.services);
            install_restore_services(*services);
            e.services = services;
            answer_recovery(e, 0, {entry}, w, cx);
        });
    }
    std::filesystem::path fresh_journal() {
        return session_folder / (std::to_string(tab().session.autosave.session_number) + ".journal");
    }
};

TEST_F(Restore, OpensAnUnsavedTabThatAsksWhereToSave) {
    const auto entry = keep_journal();
    ASSERT_TRUE(entry.has_journal());
    restore(entry);
    ASSERT_EQ(read().tabs.size(), 1u);
    EXPECT_EQ(read().current_tab, 0u);
    EXPECT_EQ(tab().session.display_name, "Brochure.qrld (recovered)");
    EXPECT_TRUE(doc::has_unsaved_changes(tab().history()));
    EXPECT_TRUE(doc_format::eq_document(tab().history().current_state(), kept));
    EXPECT_EQ(tab().session.file_path, original);

    EXPECT_TRUE(std::filesystem::exists(fresh_journal() / "state.json"));
    EXPECT_FALSE(std::filesystem::exists(entry.document));
    EXPECT_FALSE(std::filesystem::exists(entry.info));

    const auto requests = panels->requests().size();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        save_document(e, e.current()->serial(), false, {}, w, cx);
    });
    ASSERT_TRUE(settle_until([&] { return panels->requests().size() > requests; }));
    ASSERT_EQ(panels->requests().size(), requests + 1);
    EXPECT_TRUE(std::holds_alternative<gui_kit::SavePanelOptions>(panels->requests().back()));
    EXPECT_TRUE(writer->written.empty());
    EXPECT_EQ(contents_of(original), "the file on disk");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Restore, TheNameFollowsTheInterfaceLanguage) {
    const auto entry = keep_journal();
    const auto before = texts::current_language();
    texts::set_ui_language(texts::Language::German);
    restore(entry);
    texts::set_ui_language(before);
    ASSERT_EQ(read().tabs.size(), 1u);
    EXPECT_EQ(tab().session.display_name, "Brochure.qrld (wiederhergestellt)");
}

// A file where the new journal folder goes makes the write fail: the work stays open and kept, and
// the next start's restore of the same entry clears it.
TEST_F(Restore, AFailedFreshJournalKeepsTheEntryUntilARestoreWrites) {
    const auto entry = keep_journal();
    std::ofstream(session_folder / "1.journal") << "in the way";
    restore(entry);
    ASSERT_EQ(read().tabs.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(entry.document));
    EXPECT_TRUE(std::filesystem::exists(entry.info));

    restore(entry);
    ASSERT_EQ(read().tabs.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(fresh_journal() / "state.json"));
    EXPECT_FALSE(std::filesystem::exists(entry.document));
    EXPECT_FALSE(std::filesystem::exists(entry.info));
    EXPECT_TRUE(doc::scan_recovery_folder(recovery).entries.empty());
}

TEST_F(Restore, AnUnreadableJournalShowsWhyAndStays) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& journal)> spoil;
        std::string sentence;
    };
    const auto first_chunk = [](const std::filesystem::path& journal) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(journal))
            if (file.is_regular_file() && file.path().filename() != "state.json") return file.path();
        return std::filesystem::path{};
    };
    const std::vector<Case> cases = {
        {"a changed chunk",
         [&](const std::filesystem::path& journal) {
             const auto chunk = first_chunk(journal);
             std::string bytes = contents_of(chunk);
             bytes[0] = static_cast<char>(bytes[0] ^ 1);
             std::ofstream(chunk, std::ios::binary | std::ios::trunc) << bytes;
         },
         "This file can’t be opened. It may be damaged."},
        {"a removed chunk",
         [&](const std::filesystem::path& journal) { std::filesystem::remove(first_chunk(journal)); },
         "No such file or directory"},
        {"a doubled key",
         [](const std::filesystem::path& journal) {
             std::string state = contents_of(journal / "state.json");
             state.insert(state.rfind('}'), R"(,"document":{})");
             std::ofstream(journal / "state.json", std::ios::trunc) << state;
         },
         "This file can’t be opened. It may be damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entry = keep_journal();
        c.spoil(entry.document);
        warnings.clear();
        restore(entry);
        EXPECT_TRUE(read().tabs.empty());
        ASSERT_TRUE(toast());
        EXPECT_NE(toast()->message.find(c.sentence), std::string::npos) << toast()->message;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(
            warnings[0].starts_with("[WARN quirel_app::editor] an autosave journal could not be read: "));
        EXPECT_TRUE(std::filesystem::exists(entry.document));
        EXPECT_TRUE(std::filesystem::exists(entry.info));
        std::filesystem::remove_all(entry.folder);
    }
}

}  // namespace
}  // namespace quirel_app::editor
