#include "pdf_engine/pdf_resources.hpp"

#include <array>

#include "pdf_engine/pdf_syntax.hpp"

namespace pdf_engine {

namespace {

constexpr std::array<std::string_view, 16> kBlendModes{
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "SoftLight", "HardLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity",
};

// "Prefix3" entries for the indices of `list` that have a number.
void named_entries(PdfObjectWriter& writer, const char* prefix, const std::vector<std::size_t>& list,
                   const std::vector<std::int32_t>& numbers) {
    for (std::size_t index : list) {
        if (index >= numbers.size()) continue;
        writer.key(prefix + std::to_string(index)).reference(numbers[index]);
    }
}

void group(PdfObjectWriter& writer, const char* key, const char* prefix, const std::vector<std::size_t>& list,
           const std::vector<std::int32_t>& numbers) {
    if (list.empty()) return;
    writer.key(key).begin_dict();
    named_entries(writer, prefix, list, numbers);
    writer.end_dict();
}

std::string_view bytes_of(const std::vector<std::uint8_t>& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace

std::string_view blend_mode_name(layout::model::BlendMode blend) {
    const auto index = static_cast<std::size_t>(blend);
    return index < kBlendModes.size() ? kBlendModes[index] : kBlendModes[0];
}

std::string colorant_name(std::string_view name, std::size_t index) {
    std::string out;
    for (char c : name) {
        if (out.size() == 60) break;
        if (c >= '!' && c <= '~' && c != '#' && c != '/') out += c;
    }
    if (out.empty()) out = "Spot" + std::to_string(index);
    return out;
}

void write_resource_dict(PdfObjectWriter& writer, const ResourceUsage& usage,
                         const ResourceNumbers& numbers) {
    writer.begin_dict();
    group(writer, "Font", "F", usage.fonts, numbers.fonts);
    if (!usage.images.empty() || !usage.forms.empty()) {
        writer.key("XObject").begin_dict();
        for (std::size_t index : usage.images) {
            if (index >= numbers.images.size()) continue;
            writer.key("Im" + std::to_string(index)).reference(numbers.images[index].first);
        }
        named_entries(writer, "Fm", usage.forms, numbers.forms);
        writer.end_dict();
    }
    group(writer, "ExtGState", "GS", usage.graphics_states, numbers.graphics_states);
    group(writer, "ColorSpace", "CS", usage.separations, numbers.separations);
    group(writer, "Pattern", "P", usage.shadings, numbers.shadings);
    writer.end_dict();
}

void write_forms(PdfObjectWriter& writer, const std::vector<FormRecord>& forms,
                 const ResourceNumbers& numbers) {
    for (std::size_t i = 0; i < forms.size() && i < numbers.forms.size(); ++i) {
        const FormRecord& form = forms[i];
        const std::string packed = writer.deflate(form.content);
        writer.begin_object(numbers.forms[i]).begin_stream(packed.size());
        writer.key("Type").name("XObject").key("Subtype").name("Form").key("Filter").name("FlateDecode");
        writer.key("BBox").begin_array().numbers({form.bbox[0], form.bbox[1], form.bbox[2], form.bbox[3]});
        writer.end_array();
        writer.key("Group").begin_dict();
        writer.key("Type").name("Group").key("S").name("Transparency").key("I").boolean(true);
        writer.key("K").boolean(false).end_dict();
        writer.key("Resources");
        write_resource_dict(writer, form.usage, numbers);
        writer.end_stream(packed);
        writer.end_object();
    }
}

void write_graphics_states(PdfObjectWriter& writer, const std::vector<GraphicsStateKey>& keys,
                           const ResourceNumbers& numbers) {
    for (std::size_t i = 0; i < keys.size() && i < numbers.graphics_states.size(); ++i) {
        const GraphicsStateKey& key = keys[i];
        writer.begin_object(numbers.graphics_states[i]).begin_dict();
        writer.key("Type").name("ExtGState");
        writer.key("ca").number(static_cast<float>(key.fill_alpha) / 1000.0f);
        writer.key("CA").number(static_cast<float>(key.stroke_alpha) / 1000.0f);
        writer.key("BM").name(blend_mode_name(key.blend));
        writer.end_dict();
        writer.end_object();
    }
}

void write_separations(PdfObjectWriter& writer, const std::vector<SeparationRecord>& separations,
                       const ResourceNumbers& numbers) {
    for (std::size_t i = 0; i < separations.size() && i < numbers.separations.size(); ++i) {
        const SeparationRecord& record = separations[i];
        const CmykColor& a = record.alternate;
        writer.begin_object(numbers.separations[i]).begin_array();
        writer.name("Separation").name(colorant_name(record.name, i)).name("DeviceCMYK");
        writer.begin_dict();
        writer.key("FunctionType").integer(2);
        writer.key("Domain").begin_array().numbers({0, 1}).end_array();
        writer.key("Range").begin_array().numbers({0, 1, 0, 1, 0, 1, 0, 1}).end_array();
        writer.key("C0").begin_array().numbers({0, 0, 0, 0}).end_array();
        writer.key("C1").begin_array();
        writer.numbers({pdf_component(a.c), pdf_component(a.m), pdf_component(a.y), pdf_component(a.k)});
        writer.end_array();
        writer.key("N").integer(1);
        writer.end_dict();
        writer.end_array();
        writer.end_object();
    }
}

void write_pictures(PdfObjectWriter& writer, const std::vector<PdfImage>& images,
                    const ResourceNumbers& numbers) {
    static const std::vector<std::uint8_t> nothing;
    for (std::size_t i = 0; i < images.size() && i < numbers.images.size(); ++i) {
        const PdfImage& image = images[i];
        const auto [number, mask] = numbers.images[i];
        const std::vector<std::uint8_t>& data = image.data ? *image.data : nothing;
        const bool jpeg = image.kind == PdfImage::Kind::Jpeg;
        const std::string packed = jpeg ? std::string(bytes_of(data)) : writer.deflate(bytes_of(data));
        std::string_view space = "DeviceRGB";
        if (image.kind == PdfImage::Kind::Gray || (jpeg && image.jpeg_color == 1)) space = "DeviceGray";
        if (image.kind == PdfImage::Kind::Cmyk || (jpeg && image.jpeg_color == 4)) space = "DeviceCMYK";
        const bool has_mask = image.alpha.has_value() && mask != 0;

        writer.begin_object(number).begin_stream(packed.size());
        writer.key("Type").name("XObject").key("Subtype").name("Image");
        writer.key("Filter").name(jpeg ? "DCTDecode" : "FlateDecode");
        writer.key("Width").integer(image.width).key("Height").integer(image.height);
        writer.key("BitsPerComponent").integer(8).key("ColorSpace").name(space);
        if (jpeg && image.jpeg_color == 4)
            writer.key("Decode").begin_array().numbers({1, 0, 1, 0, 1, 0, 1, 0}).end_array();
        if (has_mask) writer.key("SMask").reference(mask);
        writer.end_stream(packed);
        writer.end_object();

        if (!has_mask) continue;
        const std::string alpha = writer.deflate(bytes_of(*image.alpha));
        writer.begin_object(mask).begin_stream(alpha.size());
        writer.key("Type").name("XObject").key("Subtype").name("Image").key("Filter").name("FlateDecode");
        writer.key("Width").integer(image.width).key("Height").integer(image.height);
        writer.key("BitsPerComponent").integer(8).key("ColorSpace").name("DeviceGray");
        writer.end_stream(alpha);
        writer.end_object();
    }
}

}  // namespace pdf_engine
