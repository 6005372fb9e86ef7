/*
 * Looks the object up in the current engine and hands it to the UI system, answering a missing
 * object itself.
 */
#include "tests/support/UiTesting.h"

#include <string>

#include "platform/core/Engine.h"

namespace quarry {

UiClickResult UiTesting::Click(std::string_view objectName) {
    GameObject* go = Engine::current().FindObject(objectName, true);
    if (!go) return {false, "no object named '" + std::string(objectName) + "'"};
    return UiSystem::Get().Click(*go);
}

}  // namespace quarry
