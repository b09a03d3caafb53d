#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/allocation.hpp"

namespace image_import {

// Pixel rows that are reserved as they arrive, so that a short file claiming a huge picture
// never gets the whole buffer up front. Growth doubles, up to the full picture.
template <typename T>
class GrowingRows {
  public:
    GrowingRows(std::size_t row_samples, std::size_t rows) : row_samples_(row_samples), rows_(rows) {}

    // Row `y`, with every row above it reserved too; nullptr when memory runs out.
    T* row(std::size_t y) {
        const std::size_t needed = (y + 1) * row_samples_;
        if (needed > samples_.size()) {
            const bool grown = base::allocated([&] {
                if (needed > samples_.capacity())
                    samples_.reserve(
                        std::min(std::max(needed, samples_.capacity() * 2), row_samples_ * rows_));
                samples_.resize(needed);
            });
            if (!grown) return nullptr;
        }
        return samples_.data() + y * row_samples_;
    }

    // The whole picture; false when memory runs out.
    bool complete() { return rows_ == 0 || row(rows_ - 1) != nullptr; }

    std::vector<T> take() { return std::move(samples_); }

  private:
    std::size_t row_samples_;
    std::size_t rows_;
    std::vector<T> samples_;
};

}  // namespace image_import
