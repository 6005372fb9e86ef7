/*
 * Works out banner sizes and places from the current screen dimensions.
 */
#include "platform/ads/MobileAdsTypes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.h"

namespace quarry {

ScreenOrientation AdSize::CurrentOrientation() {
    return Screen::width() >= Screen::height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

AdSize AdSize::AnchoredAdaptiveFullWidth(ScreenOrientation orientation) {
    // Sorting the sides makes the result follow the requested orientation, not the current one. On
    // an 800 by 400 screen, Portrait gives width 400 and height 120 cut to 90; Landscape gives
    // width 800 and height 60.
    int shortSide = std::min(Screen::width(), Screen::height());
    int longSide = std::max(Screen::width(), Screen::height());
    bool landscape = orientation == ScreenOrientation::Landscape;
    int width = landscape ? longSide : shortSide;
    int screenHeight = landscape ? shortSide : longSide;
    // 15 % of the screen height, within the usual banner heights.
    int height = std::clamp(static_cast<int>(std::lround(0.15 * screenHeight)), landscape ? 32 : 50, 90);
    return {width, height, true};
}

Rect BannerRect(AdSize size, AdPosition position) {
    // Cutting the size to the screen keeps the offsets from going negative: a 320 wide banner on a
    // 300 wide screen gets w 300 and x 0.
    auto w = static_cast<float>(std::min(size.width, Screen::width()));
    auto h = static_cast<float>(std::min(size.height, Screen::height()));
    float x = (static_cast<float>(Screen::width()) - w) * 0.5f;
    float y = 0;
    switch (position) {
        case AdPosition::Top: y = 0; break;
        case AdPosition::Bottom: y = static_cast<float>(Screen::height()) - h; break;
        case AdPosition::Center: y = (static_cast<float>(Screen::height()) - h) * 0.5f; break;
    }
    return {x, y, w, h};
}

}  // namespace quarry
