/*
 * Finds the pop-up's amount label once, inactive children included, and logs an error if there is
 * none.
 */
#include "game/race/CreatMoney.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

ENGINE_DEFINE_TYPE(CreatMoney)

void CreatMoney::Describe(engine::Fields&) {}

void CreatMoney::Awake() {
    Num = GetComponentInChildren<engine::Text>(true);
    if (!Num) engine::Log::Error("CreatMoney: the pop-up has no Text to show the amount on", this);
}
