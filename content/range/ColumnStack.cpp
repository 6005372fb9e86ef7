#include "content/range/ColumnStack.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace quarry {

void ColumnStack::Update() {
    Transform& t = transform();
    // The column's first child is its key label; the cells follow it.
    if (t.childCount() == laidOut_) return;
    laidOut_ = t.childCount();
    int row = 0;
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (child.name == "Key") continue;
        RectTransform::Of(child).anchoredPosition.y = -spacing * static_cast<float>(row++);
    }
}

}  // namespace quarry
