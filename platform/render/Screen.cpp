/*
 * Holds the drawing area as two process-wide ints that change together or not at all.
 */
#include "platform/render/Screen.h"

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace quarry {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

QUARRY_SHARED_STATICS(Screen, [] { Screen::Reset(); });

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

bool Screen::SetResolution(int width, int height) {
    // Both sides are checked before either is stored, so a refused 0x720 leaves the previous size
    // in force, while 16384 itself is accepted.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError(Concat("screen size ", width, "x", height, " refused: each side must be 1 to ", kMaxSide));
        return false;
    }
    g_width = width;
    g_height = height;
    return true;
}

void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
}

}  // namespace quarry
