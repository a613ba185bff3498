#pragma once

#include <cmath>

// The designer shows millimetres and font sizes in points; the template keeps hundredths of a
// millimetre and font heights in pixels at 96 per inch.
namespace DesignUnits {

inline int fromMillimetres(double millimetres) {
    return int(std::lround(millimetres * 100.0));
}

inline double toMillimetres(int hundredths) {
    return hundredths / 100.0;
}

inline int pixelSizeFromPoints(double points) {
    return int(std::lround(points * 96.0 / 72.0));
}

inline double pointsFromPixelSize(int pixels) {
    return pixels * 72.0 / 96.0;
}

} // namespace DesignUnits
