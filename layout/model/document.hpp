#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/cow.hpp"
#include "base/cow_vector.hpp"
#include "layout/model/color.hpp"
#include "layout/model/extra.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/insets.hpp"
#include "layout/model/item.hpp"
#include "layout/model/numbering.hpp"
#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"
#include "layout/model/text_variable.hpp"

namespace layout::model {

using base::Cow;

// Item lists of pages and template sides are shared between document copies until one of them changes.
using ItemList = Cow<std::vector<Item>>;

struct BaselineGrid {
    double start = 36.0;
    double increment = 12.0;
    bool visible = false;
    friend bool operator==(const BaselineGrid&, const BaselineGrid&) = default;
};

// Page setup; the defaults are those of a new setup (A4 portrait, 3 mm bleed).
struct Setup {
    double width = 595.276;
    double height = 841.89;
    bool facing = false;
    Margins margins = Margins::all(36.0);
    std::uint16_t columns = 1;
    double gutter = 12.0;
    Insets bleed = Insets::all(8.504);
    Insets slug;
    BaselineGrid baseline_grid;
    bool primary_text_frame = false;
    Extra extra;
    friend bool operator==(const Setup&, const Setup&) = default;
};

struct FileInfo {
    std::string title;
    std::string author;
    std::string language;
    Extra extra;
    friend bool operator==(const FileInfo&, const FileInfo&) = default;
};

struct Guide {
    double at = 0.0;  // x for a vertical guide, y for a horizontal one
    bool vertical = false;
    friend bool operator==(const Guide&, const Guide&) = default;
};

// One side of a page template.
struct MasterPage {
    ItemList items;
    std::vector<Guide> guides;
    friend bool operator==(const MasterPage&, const MasterPage&) = default;
};

// A page template.
struct Master {
    Id id = 0;
    std::string name;
    std::string prefix;
    std::optional<Id> based_on;
    MasterPage left;
    MasterPage right;
    Extra extra;
    friend bool operator==(const Master&, const Master&) = default;
};

inline Master clone_master(const Master& master) {
    return master;
}

struct PageSize {
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

// Pages carry no id: a page is named by its index in Document::pages.
struct Page {
    std::optional<Id> master;
    ItemList items;
    std::vector<Guide> guides;
    IdSet hidden_master_items;
    std::optional<PageSize> size;  // none: the setup's width and height
    Extra extra;
    friend bool operator==(const Page&, const Page&) = default;
};

struct Layer {
    Id id = 0;
    std::string name;
    std::string color = "#4f7cff";
    bool visible = true;
    bool locked = false;
    bool printable = true;
    Extra extra;
    friend bool operator==(const Layer&, const Layer&) = default;
};

// A page numbering section, starting at a page index.
struct Section {
    std::uint64_t start = 0;
    std::uint32_t first_number = 1;
    NumberStyle style = NumberStyle::Arabic;
    std::string prefix;
    std::string marker;
    friend bool operator==(const Section&, const Section&) = default;
};

using PictureBytes = Cow<std::vector<std::uint8_t>>;

struct PictureAsset {
    Id id = 0;
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::string> source;
    PictureBytes data;  // shared by every copy, compared by content
    friend bool operator==(const PictureAsset&, const PictureAsset&) = default;
};

// Shared in chunks, like the story list: a copy of the document copies only the chunks it changes.
using PageList = base::CowVector<Page>;

struct Document {
    Setup setup;
    FileInfo info;
    std::vector<Master> masters;
    PageList pages;
    std::vector<Layer> layers;
    StoryList stories;
    Styles styles;
    SwatchBook swatches;
    std::vector<Section> sections;
    std::vector<PictureAsset> assets;
    std::vector<TextVariable> variables;
    std::uint64_t next_id = 0;
    Extra extra;
    friend bool operator==(const Document&, const Document&) = default;
};

// A copy shares the item lists, stories and picture bytes until one side changes them.
inline Document clone_document(const Document& document) {
    return document;
}

// Field by field; shared parts compare equal at once, which is sound because documents hold no NaN.
inline bool eq_document(const Document& a, const Document& b) {
    return a == b;
}

// A new id from the document's counter.
inline Id take_id(Document& document) {
    return take_id(document.next_id);
}

const Story* find_story(const Document& document, Id story);
// Detaches only the story returned.
Story* find_story_mut(Document& document, Id story);

}  // namespace layout::model
