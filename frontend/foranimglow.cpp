/*
 * Enables this object's own image in one operation and disables the referenced image in the other;
 * an absent image is skipped.
 */
#include "frontend/foranimglow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace quarry {

void foranimglow::opag11() {
    if (Image* image = GetComponent<Image>()) image->SetEnabled(true);
}

void foranimglow::opag() {
    if (Image* image = oooteri.get()) image->SetEnabled(false);
}

}  // namespace quarry
