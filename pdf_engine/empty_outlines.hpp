#pragma once

#include <hb-subset.h>
#include <hb.h>

#include <optional>
#include <string>

namespace pdf_engine {

// Whether a face draws its glyphs with outlines a PDF font file can hold (glyf or CFF).
bool has_outlines(hb_face_t* face);

// Asks the subsetter to leave out the bitmap tables, which a PDF reader never draws.
void drop_bitmap_tables(hb_subset_input_t* input);

// A subset of a font of bitmap glyphs (colour emoji) as a TrueType program whose glyphs are empty: its
// glyphs only carry text for reading, their forms are drawn by other means. None when it cannot be made.
std::optional<std::string> with_empty_outlines(hb_face_t* subset);

}  // namespace pdf_engine
