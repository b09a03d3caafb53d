#include "shell/home/recent_dates.hpp"

#include <fmt/format.h>

#include <ctime>
#include <limits>

#include "base/fatal.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "texts/shell_catalogue.hpp"

namespace shell::home::view {
namespace {

bool is_leap(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(long long year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

struct Date {
    long long year;
    int month;
    int day;
    friend bool operator==(const Date&, const Date&) = default;
};

Date day_before(Date date) {
    if (date.day > 1) return {date.year, date.month, date.day - 1};
    if (date.month > 1) return {date.year, date.month - 1, days_in_month(date.year, date.month - 1)};
    return {date.year - 1, 12, 31};
}

std::string month_name(std::string_view list, int month) {
    int index = 1;
    std::size_t start = 0;
    while (index < month) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
        ++index;
    }
    return std::string(list.substr(start, list.find(',', start) - start));
}

}  // namespace

std::expected<LocalTime, LocalTimeError> local_time(FileTime time) {
    if (time.seconds < std::numeric_limits<std::time_t>::min() ||
        time.seconds > std::numeric_limits<std::time_t>::max())
        return std::unexpected(LocalTimeError{});
    const auto seconds = static_cast<std::time_t>(time.seconds);
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return std::unexpected(LocalTimeError{});
    return LocalTime{static_cast<long long>(local.tm_year) + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec};
}

std::expected<LocalTime, LocalTimeError> now_local(const std::function<FileTime()>& clock) {
    return local_time(clock());
}

std::optional<std::string> date_label(FileTime modified, const std::function<FileTime()>& clock) {
    const auto when = local_time(modified);
    if (!when) return std::nullopt;
    const auto now = now_local(clock);
    if (!now) base::fatal("system time is valid");
    const auto& texts = texts::current_texts<texts::ShellCatalogue>();
    const std::string time = fmt::format("{:02}:{:02}", when->hour, when->minute);
    const Date date{when->year, when->month, when->day};
    const Date today{now->year, now->month, now->day};
    if (date == today) return texts::fill_placeholders(texts.recent_today, {{"time", time}});
    if (date == day_before(today)) return texts::fill_placeholders(texts.recent_yesterday, {{"time", time}});
    const std::string day = std::to_string(date.day);
    const std::string month = month_name(texts.recent_months, date.month);
    const std::string year = std::to_string(date.year);
    const texts::Placeholder pairs[] = {{"day", day}, {"month", month}, {"year", year}};
    if (date.year == today.year) return texts::fill_placeholders(texts.recent_day_month, pairs);
    return texts::fill_placeholders(texts.recent_day_month_year, pairs);
}

std::string file_type_label(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string label(file_name.substr(dot + 1));
    for (char& c : label) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return label;
}

std::string recent_subtitle(const std::string& folder, const std::optional<std::string>& date) {
    if (!date) return folder;
    if (folder.empty()) return *date;
    return folder + ", " + *date;
}

}  // namespace shell::home::view
