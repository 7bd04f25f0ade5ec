/*
 * Provides two- and three-dimensional arrays, each kept in one contiguous vector, and the type
 * names used for them. Sizes are set by a constructor or Resize, which refills every element, and
 * access then computes an offset from the stored counts. Indices are not checked, so callers must
 * stay within the counts.
 */
#pragma once
// Dynamic numeric arrays. Map matrices are indexed [x][y], x the column of the main grid:
// storage is column-major so that m[x][y] and m(x, y) address the same element cheaply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

template <typename T> class Array2D {
public:
  Array2D() = default;
  Array2D(int xCount, int yCount, T value = T{}) { Resize(xCount, yCount, value); }

  int XCount() const { return xCount_; }
  int YCount() const { return yCount_; }

  // Every element becomes `value`; old contents are not kept (maps are refilled by each run).
  void Resize(int xCount, int yCount, T value = T{}) {
    // Negative counts become 0 and give an empty array. The product is formed in size_t, so large
    // counts do not overflow int.
    xCount_ = xCount < 0 ? 0 : xCount;
    yCount_ = yCount < 0 ? 0 : yCount;
    data_.assign(static_cast<std::size_t>(xCount_) * static_cast<std::size_t>(yCount_), value);
  }
  void Fill(T value) { data_.assign(data_.size(), value); }

  T& operator()(int x, int y) { return data_[Index(x, y)]; }
  const T& operator()(int x, int y) const { return data_[Index(x, y)]; }
  // Points at the first element of column x, so the second [y] is ordinary pointer indexing: with
  // yCount_ = 5, m[2][3] is element 2 * 5 + 3 = 13. A Resize can leave such a pointer dangling.
  T* operator[](int x) { return data_.data() + static_cast<std::size_t>(x) * yCount_; }
  const T* operator[](int x) const { return data_.data() + static_cast<std::size_t>(x) * yCount_; }

  T* Data() { return data_.data(); }
  const T* Data() const { return data_.data(); }
  std::size_t Size() const { return data_.size(); }

  // The counts are compared too, so a 2 x 3 and a 3 x 2 array differ even with the same data.
  bool operator==(const Array2D& other) const = default;

private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(yCount_) +
           static_cast<std::size_t>(y);
  }
  int xCount_ = 0;
  int yCount_ = 0;
  std::vector<T> data_;
};

template <typename T> class Array3D {
public:
  Array3D() = default;
  Array3D(int xCount, int yCount, int zCount, T value = T{}) {
    Resize(xCount, yCount, zCount, value);
  }
  void Resize(int xCount, int yCount, int zCount, T value = T{}) {
    x_ = xCount < 0 ? 0 : xCount;
    y_ = yCount < 0 ? 0 : yCount;
    z_ = zCount < 0 ? 0 : zCount;
    data_.assign(static_cast<std::size_t>(x_) * y_ * z_, value);
  }
  int XCount() const { return x_; }
  int YCount() const { return y_; }
  int ZCount() const { return z_; }
  T& operator()(int x, int y, int z) { return data_[Index(x, y, z)]; }
  const T& operator()(int x, int y, int z) const { return data_[Index(x, y, z)]; }

private:
  std::size_t Index(int x, int y, int z) const {
    // z varies fastest, then y, then x. With counts 2, 3 and 4, element (1, 2, 3) is at (1 * 3 +
    // 2) * 4 + 3 = 23, the last of 24.
    return (static_cast<std::size_t>(x) * y_ + static_cast<std::size_t>(y)) * z_ +
           static_cast<std::size_t>(z);
  }
  int x_ = 0, y_ = 0, z_ = 0;
  std::vector<T> data_;
};

using Matrix = Array2D<std::int32_t>;
using Real_Matrix = Array2D<double>;
using Three_Matrix = Array3D<std::int32_t>;

// The statistics package's dynamic vectors and matrices.
using DblDyneVec = std::vector<double>;
using IntDyneVec = std::vector<std::int32_t>;
using StrDyneVec = std::vector<std::string>;
using DblDyneMat = std::vector<std::vector<double>>;
using IntDyneMat = std::vector<std::vector<std::int32_t>>;

} // namespace tessaly
