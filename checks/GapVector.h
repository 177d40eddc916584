#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A sequence of small values with a gap where the last insertion or removal was: edits near each
// other (lines typed in, taken out) move only the values between them, not all those after them.
// Values are reached by index as in a vector; the gap moves to where the next edit is.
template <typename T>
class TGapVector {
public:
    std::size_t size() const { return FValues.size() - FGap; }
    bool empty() const { return size() == 0; }

    T& operator[](std::size_t i) { return FValues[i < FStart ? i : i + FGap]; }
    const T& operator[](std::size_t i) const { return FValues[i < FStart ? i : i + FGap]; }

    void clear()
    {
        FValues.clear();
        FStart = FGap = 0;
    }
    // Values made (or cut) at the end, with no gap.
    void resize(std::size_t size)
    {
        Close();
        FValues.resize(size);
        FStart = size;
    }

    // `count` copies of value before index `at`.
    void insert(std::size_t at, std::size_t count, const T& value)
    {
        if (FGap < count) {
            // Room for this and many more: the values move once for a while of edits.
            Close();
            const std::size_t size = FValues.size();
            const std::size_t gap = std::max(count, std::max<std::size_t>(kMinGap, size / 8));
            FValues.resize(size + gap);
            std::move_backward(FValues.begin() + std::ptrdiff_t(at), FValues.begin() + std::ptrdiff_t(size),
                               FValues.end());
            FStart = at;
            FGap = gap;
        }
        MoveGap(at);
        std::fill_n(FValues.begin() + std::ptrdiff_t(FStart), count, value);
        FStart += count;
        FGap -= count;
    }
    // The `count` values from index `at` on.
    void erase(std::size_t at, std::size_t count)
    {
        MoveGap(at);
        FGap += count;
    }

private:
    static constexpr std::size_t kMinGap = 64;

    // The gap starts before index `at`.
    void MoveGap(std::size_t at)
    {
        const auto values = FValues.begin();
        if (at < FStart) {
            std::move_backward(values + std::ptrdiff_t(at), values + std::ptrdiff_t(FStart),
                               values + std::ptrdiff_t(FStart + FGap));
        } else if (at > FStart) {
            std::move(values + std::ptrdiff_t(FStart + FGap), values + std::ptrdiff_t(at + FGap),
                      values + std::ptrdiff_t(FStart));
        }
        FStart = at;
    }
    // The gap goes to the end and out.
    void Close()
    {
        MoveGap(size());
        FValues.resize(size());
        FGap = 0;
    }

    std::vector<T> FValues; // the values before the gap, the gap, the values after it
    std::size_t FStart = 0; // where the gap starts
    std::size_t FGap = 0;   // its length
};
