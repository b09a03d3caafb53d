#include "docimport/csv.hpp"

#include <algorithm>

namespace docimport {
namespace {

class CsvReader {
  public:
    explicit CsvReader(char delimiter) : delimiter_(delimiter) {}

    bool read(std::string_view text) {
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c != '"') {
                    if (!append(c)) return false;
                    continue;
                }
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    if (!append('"')) return false;
                    ++i;
                    continue;
                }
                quoted = false;
                continue;
            }
            if (c == '"' && field_.empty()) {
                quoted = true;
            } else if (c == delimiter_) {
                if (!end_field()) return false;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                if (!end_row()) return false;
            } else if (!append(c)) {
                return false;
            }
        }
        if (field_.empty() && row_.empty()) return true;
        return end_row();
    }

    CsvRows take_rows() && {
        const auto all_empty = [](const std::vector<std::string>& row) {
            return std::all_of(row.begin(), row.end(),
                               [](const std::string& field) { return field.empty(); });
        };
        while (!rows_.empty() && all_empty(rows_.back())) rows_.pop_back();
        return std::move(rows_);
    }

  private:
    bool append(char c) {
        field_ += c;
        return field_.size() <= CsvLimits::kFieldBytes;
    }

    bool end_field() {
        if (row_.size() >= CsvLimits::kRowFields) return false;
        if (++total_fields_ > CsvLimits::kTotalFields) return false;
        row_.push_back(std::move(field_));
        field_.clear();
        return true;
    }

    bool end_row() {
        if (!end_field()) return false;
        if (rows_.size() >= CsvLimits::kRows) return false;
        rows_.push_back(std::move(row_));
        row_.clear();
        return true;
    }

    char delimiter_;
    std::string field_;
    std::vector<std::string> row_;
    CsvRows rows_;
    std::size_t total_fields_ = 0;
};

std::string_view without_byte_order_mark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace

char choose_csv_delimiter(std::string_view text) {
    text = without_byte_order_mark(text);
    std::string_view line = text.substr(0, text.find('\n'));
    if (line.size() != text.size() && line.ends_with('\r')) line.remove_suffix(1);
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
            tabs += c == '\t';
        }
    }
    if (tabs >= semicolons && tabs >= commas && tabs > 0) return '\t';
    if (semicolons >= commas && semicolons > 0) return ';';
    return ',';
}

std::expected<CsvRows, ImportError> parse_csv(std::string_view text) {
    text = without_byte_order_mark(text);
    CsvReader reader(choose_csv_delimiter(text));
    if (!reader.read(text)) return std::unexpected(ImportError::TooLarge);
    return std::move(reader).take_rows();
}

}  // namespace docimport
