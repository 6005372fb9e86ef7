#pragma once
// The loading screen: a bar driven by time (not by the real loading progress) with a
// percentage readout; at 0.95 it loads the hunt scene, replacing the menu.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Slider;
class Text;

class Loadiing final : public Component {
public:
    /// Bar value at which the hunt scene is loaded.
    static constexpr float kLoadAt = 0.95f;

    // ----- designer values -----
    /// Progress bar, 0 to 1.
    Ref<Slider> loadSlider;
    /// Percentage readout.
    Ref<Text> loadTxt;
    /// Bar units per second: the bar needs 0.95 / loadTime seconds.
    float loadTime = 0.5f;

    /// The bar starts at 0.
    void Start() override;
    /// Bar, readout, and the load once the bar is far enough.
    void Update() override;

    /// The readout of a bar value: the percentage rounded to the nearest whole number, halves
    /// to the even neighbour, followed by "%" (0.625 reads "62%").
    static std::string Readout(float value);

private:
    bool loadRequested_ = false;
};

}  // namespace quarry
