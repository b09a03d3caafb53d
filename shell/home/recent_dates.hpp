#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/home/recent_status.hpp"

namespace shell::home::view {

// A civil date and time in the system's time zone.
struct LocalTime {
    long long year = 0;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct LocalTimeError {
    std::string to_string() const { return "time out of range"; }
};

// The time in the system time zone ("/etc/localtime", or TZ when set).
std::expected<LocalTime, LocalTimeError> local_time(FileTime time);

// The current wall-clock time of `clock` in the system time zone.
std::expected<LocalTime, LocalTimeError> now_local(const std::function<FileTime()>& clock);

// When a file was changed, as the recent list says it: "Today, 09:05", "Yesterday, 23:59",
// "5 Mar" or "5 Mar 2023" in the current language. None when the time has no local date.
std::optional<std::string> date_label(FileTime modified, const std::function<FileTime()>& clock);

// The extension in capitals after the last dot that is not the name's first character: "DOCX";
// empty for ".profile", "README" and "..".
std::string file_type_label(std::string_view file_name);

// The card's second line: the folder and the date joined by ", ", or whichever of them there is.
std::string recent_subtitle(const std::string& folder, const std::optional<std::string>& date);

}  // namespace shell::home::view
