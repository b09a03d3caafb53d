#pragma once

#include <string_view>

#include "texts/language.hpp"

namespace texts {

// The constant record of a catalogue for a language; each catalogue header specialises it.
template <typename Record>
const Record& texts_of(Language language);

// The record of the current language. Look it up afresh at every render so a change of language
// shows at the next frame.
template <typename Record>
const Record& current_texts() {
    return texts_of<Record>(current_language());
}

// For constant tables that must show a text in the language of the moment.
using TextGetter = std::string_view (*)();

}  // namespace texts
