#include "pdf_engine/pdf_x4.hpp"

#include <string_view>

namespace pdf_engine {

std::optional<PdfExportError> check_pdfx(const PdfXSettings& settings, const std::optional<PdfDate>& date) {
    if (!date) return PdfExportError::NeedsDate;
    const auto& profile = settings.output_profile;
    if (!profile || profile->size() < 128) return PdfExportError::NeedsCmykProfile;
    const std::string_view space(reinterpret_cast<const char*>(profile->data()) + 16, 4);
    if (space != "CMYK") return PdfExportError::NeedsCmykProfile;
    return std::nullopt;
}

void write_output_profile(PdfObjectWriter& writer, std::int32_t number, const PdfXSettings& settings) {
    const auto& profile = *settings.output_profile;
    const std::string packed =
        writer.deflate(std::string_view(reinterpret_cast<const char*>(profile.data()), profile.size()));
    writer.begin_object(number).begin_stream(packed.size());
    writer.key("N").integer(4).key("Filter").name("FlateDecode");
    writer.end_stream(packed);
    writer.end_object();
}

void write_output_intent(PdfObjectWriter& writer, const PdfXSettings& settings, std::int32_t profile) {
    const std::string& condition = settings.output_condition;
    writer.begin_dict();
    writer.key("Type").name("OutputIntent").key("S").name("GTS_PDFX");
    writer.key("OutputCondition").text_string(condition);
    writer.key("OutputConditionIdentifier").text_string(condition.empty() ? "Custom" : condition);
    writer.key("Info").text_string(condition);
    writer.key("DestOutputProfile").reference(profile);
    writer.end_dict();
}

}  // namespace pdf_engine
