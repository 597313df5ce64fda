/*
 * Keeps a timed history of an object's positions in a ring buffer and derives width and colour
 * from each point's age. LateUpdate calls Record, which first drops expired points, then either
 * moves the newest point or adds one. While headLive_ is set there are at least two points,
 * because Record measures the newest against the one before it. The ring must be sized before it
 * is indexed, so OnEnable and Record call EnsureCapacity first.
 */
#include "engine/scene3d/TrailRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/scene3d/detail/ActiveList.h"

namespace engine {

ENGINE_DEFINE_TYPE(TrailRenderer)

namespace {
detail::ActiveList<TrailRenderer>& Live() {
    // Left alive on purpose: a component destroyed during program exit still calls Remove on this
    // list from its destructor.
    static auto* list = new detail::ActiveList<TrailRenderer>();  // never destroyed
    return *list;
}
}  // namespace

void TrailRenderer::Describe(Fields& f) {
    f.Field("time", &TrailRenderer::time);
    f.Field("startWidth", &TrailRenderer::startWidth);
    f.Field("endWidth", &TrailRenderer::endWidth);
    f.Field("color", &TrailRenderer::color);
    f.Field("endColor", &TrailRenderer::endColor);
    f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Field("maxPoints", &TrailRenderer::maxPoints);
    f.Field("emitting", &TrailRenderer::emitting);
    f.Field("sprite", &TrailRenderer::sprite);
    f.Field("additive", &TrailRenderer::additive);
    f.Method("Clear", &TrailRenderer::Clear);
}

const std::vector<TrailRenderer*>& TrailRenderer::Active() { return Live().items(); }

void TrailRenderer::Clear() {
    start_ = 0;
    count_ = 0;
    headLive_ = false;
}

// A changed size discards the recorded points, since their ring positions depend on the old size.
// The minimum of 2 leaves room for the moving point and the one it is measured from.
void TrailRenderer::EnsureCapacity() {
    if (maxPoints < 2) {
        Log::Warning("TrailRenderer: maxPoints " + std::to_string(maxPoints) + " is below 2; using 2", this);
        maxPoints = 2;
    }
    if (ring_.size() == static_cast<size_t>(maxPoints)) return;
    ring_.assign(static_cast<size_t>(maxPoints), TrailPoint{});
    ring_.shrink_to_fit();
    Clear();
}

void TrailRenderer::Push(const TrailPoint& p) {
    if (count_ == static_cast<int>(ring_.size())) {  // full: the oldest point makes room
        // With a ring of 4, start_ 3 and count_ 4, start_ wraps to 0 and count_ drops to 3;
        // Index(3) is then slot 3, the one just freed.
        start_ = (start_ + 1) % ring_.size();
        --count_;
    }
    ring_[Index(count_)] = p;
    ++count_;
}

void TrailRenderer::DropOlderThan(double cutoff) {
    // Points lie in order of time, so the loop can stop at the first one young enough.
    while (count_ > 0 && ring_[start_].time < cutoff) {
        start_ = (start_ + 1) % ring_.size();
        --count_;
    }
    if (count_ < 2) headLive_ = false;  // a lone point has nothing to follow from
}

void TrailRenderer::Record() {
    if (time <= 0.0f) {
        Clear();
        return;
    }
    EnsureCapacity();
    const double now = Time::time();
    DropOlderThan(now - static_cast<double>(time));
    if (!emitting) return;

    const glm::vec3 pos = transform()->position();
    if (count_ == 0) {
        Push({pos, now});
        return;
    }
    const float minDist2 = minVertexDistance * minVertexDistance;
    if (headLive_) {
        TrailPoint& head = ring_[Index(count_ - 1)];
        // Moving the point also renews its time, so the end at the object does not age while it
        // follows.
        head = {pos, now};
        const glm::vec3 d = pos - ring_[Index(count_ - 2)].position;
        if (glm::dot(d, d) >= minDist2) headLive_ = false;  // far enough: it stays as a corner
        return;
    }
    const glm::vec3 d = pos - ring_[Index(count_ - 1)].position;
    // An object at rest adds no copies of the same point; once the last one expires, the empty
    // case above lays a new one.
    if (ApproxEqual(pos, ring_[Index(count_ - 1)].position)) return;
    Push({pos, now});
    // A move already past the minimum distance leaves a fixed corner at once; a shorter one leaves
    // a point that keeps following.
    headLive_ = glm::dot(d, d) < minDist2;
}

// Subtracts in double before narrowing, so small ages stay exact even when the clock is large.
float TrailRenderer::AgeAt(int i) const { return static_cast<float>(Time::time() - Point(i).time); }

// With a time of 0.5, a point 0.25 seconds old gives 0.5, so the default width is 0.15 there. A
// time of 0 or less gives 1, avoiding a division by zero.
float TrailRenderer::AgeFraction(int i) const { return time > 0.0f ? Clamp01(AgeAt(i) / time) : 1.0f; }

float TrailRenderer::WidthAt(int i) const { return LerpUnclamped(startWidth, endWidth, AgeFraction(i)); }

glm::vec4 TrailRenderer::ColorAt(int i) const {
    const float t = AgeFraction(i);
    return color + (endColor - color) * t;
}

void TrailRenderer::OnEnable() {
    Live().Add(this);
    EnsureCapacity();
    // EnsureCapacity clears only when the size changes, so this is needed for an unchanged ring.
    Clear();
}

void TrailRenderer::OnDisable() { Live().Remove(this); }

void TrailRenderer::LateUpdate() { Record(); }

// After OnDisable the slot is already -1 and this second Remove does nothing.
TrailRenderer::~TrailRenderer() { Live().Remove(this); }

}  // namespace engine
