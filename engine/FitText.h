#pragma once
// A value never loses a character on the page: one wider than its box prints
// smaller in the same box, on the same baseline. Only below the smallest size
// is it cut at the box's sides (whole in the text layer).

#include <algorithm>
#include <cmath>

namespace engine {

// Smallest size a value shrinks to: still legible on a laser print.
constexpr double kSmallestValuePoints = 5.0;

// The size at which a text `width` mm wide at `pointSize` fits `boxWidth`, in
// steps of a quarter point so that the size prints exactly.
inline double fittingPointSize(double pointSize, double width, double boxWidth)
{
    if (!(width > boxWidth + 0.001) || !(boxWidth > 0))
        return pointSize;
    const double fit = std::floor(pointSize * boxWidth / width * 4) / 4;
    return std::clamp(fit, std::min(pointSize, kSmallestValuePoints), pointSize);
}

} // namespace engine
