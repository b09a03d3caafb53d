#include "layout/model/document.hpp"

namespace layout::model {

const Story* find_story(const Document& document, Id story) {
    for (const Cow<Story>& s : document.stories) {
        if (s->id == story) return &s.get();
    }
    return nullptr;
}

Story* find_story_mut(Document& document, Id story) {
    for (std::size_t i = 0; i < document.stories.size(); ++i) {
        if (document.stories[i]->id == story) return &document.stories.make_mut(i).make_mut();
    }
    return nullptr;
}

}  // namespace layout::model
