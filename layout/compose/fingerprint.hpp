#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "layout/compose/composition_records.hpp"
#include "layout/model/story.hpp"
#include "layout/model/text_format.hpp"
#include "text_engine/layout_records.hpp"

namespace layout::compose {

// Canonical compact texts that the composition cache hashes: equal inputs give equal bytes.
void write_para_format(const model::ParaStyle& style, std::string& out);
void write_text_format(const model::TextFormat& format, std::string& out);
void write_paragraph_fingerprint(const text_engine::ParagraphInput& paragraph, std::string& out);
// The byte ranges of a paragraph's text that link somewhere, with where each leads.
void write_link_ranges(std::span<const LinkRange> links, std::string& out);
// False when a record inside the table could not be written.
bool write_table_fingerprint(const model::Table& table, std::string& out);

// "(Frame{shape:...,...},n)": every field of the frame in full, then the caller's number.
void write_frame_debug_text(const text_engine::Frame& frame, std::uint64_t number, std::string& out);

// SipHash-1-3 with the zero key over the length (8 bytes, little-endian) and the text; never 0.
std::uint64_t fingerprint_key(const std::string& text);

}  // namespace layout::compose
