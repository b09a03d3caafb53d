#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace layout::model {

// Shows the marker text of the page's numbering section (a text variable kind and an inline object).
struct SectionMarker {
    friend bool operator==(const SectionMarker&, const SectionMarker&) = default;
};

struct TitleVariable {
    friend bool operator==(const TitleVariable&, const TitleVariable&) = default;
};
struct AuthorVariable {
    friend bool operator==(const AuthorVariable&, const AuthorVariable&) = default;
};
struct FileNameVariable {
    friend bool operator==(const FileNameVariable&, const FileNameVariable&) = default;
};
struct DateVariable {
    std::string format;
    friend bool operator==(const DateVariable&, const DateVariable&) = default;
};
struct RunningHeader {
    std::string style;  // paragraph style id
    friend bool operator==(const RunningHeader&, const RunningHeader&) = default;
};
struct CustomVariable {
    std::string text;
    friend bool operator==(const CustomVariable&, const CustomVariable&) = default;
};

// Variants in order: Title, Author, FileName, Date, RunningHeader, SectionMarker, Custom.
using TextVariableKind = std::variant<TitleVariable, AuthorVariable, FileNameVariable, DateVariable,
                                      RunningHeader, SectionMarker, CustomVariable>;

struct TextVariable {
    std::string name;
    TextVariableKind kind;
    friend bool operator==(const TextVariable&, const TextVariable&) = default;
};

}  // namespace layout::model
