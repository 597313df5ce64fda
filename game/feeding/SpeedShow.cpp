/*
 * Shows a number after a sprite tag on a 3D text and ties the label to an object that it follows.
 * Awake looks up the text and the constraint once and logs what it can't find. RefreshSpeedNum and
 * Follow then use those references, and each returns quietly when its own is missing.
 */
#include "game/feeding/SpeedShow.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/scene3d/PositionConstraint.h"
#include "engine/ui/WorldText.h"

ENGINE_DEFINE_TYPE(SpeedShow)

void SpeedShow::Describe(engine::Fields&) {}

engine::PositionConstraint* SpeedShow::tar() const { return tar_.Get(); }

void SpeedShow::SetTar(engine::PositionConstraint* constraint) { tar_ = constraint; }

void SpeedShow::Awake() {
    speedNum = GetComponentInChildren<engine::WorldText>(true);
    tar_ = GetComponent<engine::PositionConstraint>();
    if (!speedNum) engine::Log::Error("SpeedShow: the label has no WorldText to show the power on", this);
    if (!tar_) engine::Log::Error("SpeedShow: the label has no PositionConstraint to follow its runner", this);
}

void SpeedShow::RefreshSpeedNum(int speed) {
    engine::WorldText* text = speedNum.Get();
    if (!text) return;
    // Formatted on the stack: a runner's label is refreshed as it comes out, in the middle of a frame.
    static constexpr std::string_view kIcon = "<sprite=0>";
    // Twelve characters are enough for a 32-bit int, whose longest form, -2147483648, takes 11, so
    // to_chars can't run out of room here. It writes no terminating zero, which is why the text is
    // passed on with its length.
    char line[kIcon.size() + 12];
    kIcon.copy(line, kIcon.size());
    const char* end = std::to_chars(line + kIcon.size(), line + sizeof line, speed).ptr;
    text->SetText(std::string_view(line, static_cast<size_t>(end - line)));
}

void SpeedShow::Follow(engine::GameObject* anchor) {
    engine::PositionConstraint* constraint = tar_.Get();
    if (!constraint) return;  // reported on creation
    // An entry is added only to an empty list, so a second call aims the same source at the new
    // anchor.
    if (constraint->sources.empty()) constraint->sources.emplace_back();
    constraint->sources[0].source = anchor;
    constraint->sources[0].weight = 1.0f;
}
