/*
 * Finds the point where coins land, trying the icon's centre, then the display's centre, then its
 * plain position.
 */
#include "game/state/CoinLanding.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace {

// Leaves out untouched when it returns false, which is why the caller's position survives as the
// fallback.
bool CentreOf(const engine::Transform& t, glm::vec3& out) {
    if (!t.isRect()) return false;
    const engine::Rect r = static_cast<const engine::RectTransform&>(t).worldRect();
    const glm::vec2 c = r.center();
    out = glm::vec3(c.x, c.y, t.position().z);
    return true;
}

}  // namespace

glm::vec3 CoinLandingPoint(const engine::Transform& moneyDisplay) {
    glm::vec3 at = moneyDisplay.position();
    if (const engine::GameObject* icon = moneyDisplay.gameObject()->FindChild(kCoinIconName))
        if (CentreOf(*icon->transform(), at)) return at;
    CentreOf(moneyDisplay, at);
    return at;
}
