#include <algorithm>
#include <array>
#include <cmath>

#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/pdf_syntax.hpp"

namespace pdf_engine {

namespace {

// Half of the thousandth of a point a page needs: every glyph lands within it.
constexpr double kTolerance = 0.0005;

void begin(std::string& content) {
    if (!content.empty()) content += '\n';
}

void line(std::string& content, std::string_view text) {
    begin(content);
    content += text;
}

void record(std::vector<std::size_t>& list, std::size_t index) {
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

// Writes `ops` and remembers it, unless it is what the state already holds.
void set_state(std::string& content, std::string& held, std::string ops) {
    if (ops == held) return;
    line(content, ops);
    held = std::move(ops);
}

// A glyph id as its two code bytes inside a literal string, written at `out`: only the bytes a reader
// would change or end the string on are escaped. Returns the end of what it wrote, at most four bytes.
char* write_code(char* out, std::uint16_t glyph) {
    for (const auto byte : {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)}) {
        if (byte == '(' || byte == ')' || byte == '\\') {
            *out++ = '\\';
            *out++ = byte;
        } else if (byte == '\r') {
            *out++ = '\\';
            *out++ = 'r';
        } else {
            *out++ = byte;
        }
    }
    return out;
}

// The most a glyph adds to a TJ array: the string before it closed, an adjustment, a string opened and
// its code.
constexpr std::size_t kMostPerGlyph = 1 + kMostRoundedChars + 1 + 4;

// Moves the text line matrix to `linear` at (e, f): relative to the last line when the matrix is the
// same (a bare T* for a line at the leading below it), else absolutely.
void position(std::string& content, TextState& state, const std::array<float, 4>& linear, double e,
              double f) {
    const double det =
        static_cast<double>(linear[0]) * linear[3] - static_cast<double>(linear[1]) * linear[2];
    if (state.positioned && linear == state.linear && std::isfinite(det) && std::fabs(det) > 1e-9) {
        const double de = e - state.x, df = f - state.y;
        const double tx = (linear[3] * de - linear[2] * df) / det;
        const double ty = (linear[0] * df - linear[1] * de) / det;
        const double tolerance = kTolerance / std::sqrt(std::fabs(det));
        std::string x_text;
        const double x = write_rounded(x_text, tx, tolerance);
        double y = 0;
        begin(content);
        if (x == 0) {
            std::string leading;
            y = -write_rounded(leading, -ty, tolerance);
            if (leading != state.leading) {
                content += leading;
                content += " TL ";
                state.leading = std::move(leading);
            }
            content += "T*";
        } else {
            content += x_text;
            content += ' ';
            y = write_rounded(content, ty, tolerance);
            content += " Td";
        }
        state.x += linear[0] * x + linear[2] * y;
        state.y += linear[1] * x + linear[3] * y;
        return;
    }
    begin(content);
    for (float value : linear) {
        write_number(content, value);
        content += ' ';
    }
    state.x = write_rounded(content, e, kTolerance);
    content += ' ';
    state.y = write_rounded(content, f, kTolerance);
    content += " Tm";
    state.linear = linear;
    state.positioned = true;
}

}  // namespace

void end_text(std::string& content, TextState& state) {
    if (!state.open) return;
    line(content, "ET");
    state.open = false;
    state.positioned = false;
}

void write_glyph_run(PdfResources& resources, std::string& content, ResourceUsage& usage,
                     const GlyphRunNode& run, TextState& state) {
    const float s = run.size;
    if (run.glyphs.empty() || !std::isfinite(s) || !(s > 0)) return;
    const FontMetrics& metrics = font_metrics(resources, run.font);
    if (!metrics.usable) return;
    // Advances in thousandths of an em, as the font's widths array gives them to a reader.
    const float thousandths = 1000.0f / metrics.units_per_em;
    const std::size_t measured = std::min<std::size_t>(metrics.glyph_count, metrics.advances.size());
    auto width = [&](std::uint16_t glyph) {
        return glyph < measured ? static_cast<double>(metrics.advances[glyph] * thousandths) : 0.0;
    };
    record(usage.fonts, run.font);
    const float hs =
        std::isfinite(run.horizontal_scale) && run.horizontal_scale > 0 ? run.horizontal_scale : 1.0f;
    const double t = run.skew ? std::tan(*run.skew * 0.017453292) : 0.0;

    if (!state.open) {
        line(content, "BT");
        state.open = true;
        state.positioned = false;
    }
    std::string ops;
    set_color(resources, ops, usage, run.color, false);
    set_state(content, state.fill, std::move(ops));
    const bool bold = run.synthetic_bold && !run.invisible;
    if (bold) {
        ops.clear();
        set_color(resources, ops, usage, run.color, true);
        set_state(content, state.stroke, std::move(ops));
        ops.clear();
        write_number(ops, pdf_length(0.03 * s));
        set_state(content, state.line_width, ops + " w");
    }
    const std::uint8_t mode = run.invisible ? 3 : bold ? 2 : 0;
    if (mode != state.render_mode) {
        line(content, std::to_string(mode) + " Tr");
        state.render_mode = mode;
    }
    if (state.font != run.font) {
        line(content, "/F" + std::to_string(run.font) + " 1 Tf");
        state.font = run.font;
    }

    FontSubset& subset = resources.font_subsets[run.font];
    if (subset.remapper.old_ids().empty()) subset.remapper.map(0);

    const auto& [a, b, c, d, e, f] = run.transform;
    const double scale = static_cast<double>(s) * hs;
    for (std::size_t start = 0; start < run.glyphs.size();) {
        const float baseline = run.glyphs[start].y;
        std::size_t end = start + 1;
        while (end < run.glyphs.size() && std::fabs(run.glyphs[end].y - baseline) < 0.001f) ++end;

        const double x = run.glyphs[start].x, y = baseline;
        const std::array<float, 4> linear{pdf_coordinate(scale * a), pdf_coordinate(scale * b),
                                          pdf_coordinate(t * s * a - s * c),
                                          pdf_coordinate(t * s * b - s * d)};
        position(content, state, linear, c * y + a * x + e, d * y + b * x + f);

        for (std::size_t i = start; i < end; ++i) {
            const GlyphRecord& glyph = run.glyphs[i];
            subset.remapper.map(glyph.glyph);
            // The subset keeps the font's own glyph numbering, so the glyph id is the character code.
            if (glyph.text_size != 0 && !subset.has_text(glyph.glyph))
                subset.add_text(glyph.glyph, run.text_of(glyph));
        }

        // The pen in the run's space: a glyph off it by more than the tolerance gets an adjustment,
        // written as the pen's distance to it so that rounding never adds up along the line. The array
        // is written in room made once for the most its glyphs can take.
        begin(content);
        const std::size_t at = content.size();
        content.resize_and_overwrite(at + 5 + (end - start) * kMostPerGlyph, [&](char* data, std::size_t) {
            char* out = data + at;
            *out++ = '[';
            bool in_string = false;
            double pen = x;
            for (std::size_t i = start; i < end; ++i) {
                const GlyphRecord& glyph = run.glyphs[i];
                if (std::fabs(pen - glyph.x) > kTolerance) {
                    const double adjustment = (pen - glyph.x) * 1000.0 / scale;
                    if (std::isfinite(adjustment)) {
                        if (in_string) *out++ = ')';
                        in_string = false;
                        const Rounded written = write_rounded(out, adjustment, kTolerance * 1000.0 / scale);
                        out = written.end;
                        pen -= written.value * scale / 1000.0;
                    }
                }
                if (!in_string) *out++ = '(';
                in_string = true;
                out = write_code(out, glyph.glyph);
                pen += width(glyph.glyph) * scale / 1000.0;
            }
            for (const char c : {')', ']', 'T', 'J'}) *out++ = c;
            return static_cast<std::size_t>(out - data);
        });
        start = end;
    }
}

void write_glyph_run(PdfResources& resources, std::string& content, ResourceUsage& usage,
                     const GlyphRunNode& run) {
    TextState state;
    write_glyph_run(resources, content, usage, run, state);
    end_text(content, state);
    if (state.render_mode != 0) line(content, "0 Tr");
}

}  // namespace pdf_engine
