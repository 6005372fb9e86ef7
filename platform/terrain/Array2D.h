#pragma once
// A rectangular two-dimensional array stored row-major: element [i, j] sits at
// i * length1 + j, so the second index varies fastest. Height maps use [row, column]
// (z, then x), the order in which they are saved.
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

namespace quarry {

template <typename T>
class Array2D {
public:
    Array2D() = default;
    /// Negative lengths count as 0.
    Array2D(int length0, int length1, const T& fill = T{}) { Resize(length0, length1, fill); }

    /// Length of dimension 0 (rows) or 1 (columns).
    int GetLength(int dimension) const { return dimension == 0 ? length0_ : length1_; }
    int length0() const { return length0_; }
    int length1() const { return length1_; }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    T& operator()(int i, int j) {
        assert(i >= 0 && i < length0_ && j >= 0 && j < length1_);
        return data_[static_cast<std::size_t>(i) * static_cast<std::size_t>(length1_) + static_cast<std::size_t>(j)];
    }
    const T& operator()(int i, int j) const {
        assert(i >= 0 && i < length0_ && j >= 0 && j < length1_);
        return data_[static_cast<std::size_t>(i) * static_cast<std::size_t>(length1_) + static_cast<std::size_t>(j)];
    }

    /// Every element in storage order.
    std::span<T> elements() { return data_; }
    std::span<const T> elements() const { return data_; }
    /// One row (fixed first index).
    std::span<T> row(int i) { return elements().subspan(static_cast<std::size_t>(i) * length1_, length1_); }
    std::span<const T> row(int i) const { return elements().subspan(static_cast<std::size_t>(i) * length1_, length1_); }

    /// New shape with every element set to `fill`; keeps the storage when it is big enough.
    void Resize(int length0, int length1, const T& fill = T{}) {
        length0_ = length0 > 0 ? length0 : 0;
        length1_ = length1 > 0 ? length1 : 0;
        data_.assign(static_cast<std::size_t>(length0_) * static_cast<std::size_t>(length1_), fill);
    }
    /// New shape with the elements left as they are (callers overwrite them all).
    void ResizeForOverwrite(int length0, int length1) {
        length0_ = length0 > 0 ? length0 : 0;
        length1_ = length1 > 0 ? length1 : 0;
        data_.resize(static_cast<std::size_t>(length0_) * static_cast<std::size_t>(length1_));
    }

    bool operator==(const Array2D&) const = default;

private:
    int length0_ = 0, length1_ = 0;
    std::vector<T> data_;
};

}  // namespace quarry
