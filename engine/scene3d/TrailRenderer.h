#pragma once
// TrailRenderer: a ribbon through the recent positions of its object.
//
// The newest point follows the object every LateUpdate; once it is minVertexDistance from the point
// before it, it stays there and a new newest point starts. Points older than `time` seconds are
// dropped, so a trail standing still shrinks away. time <= 0 hides the trail and clears its points.
// `emitting` false records nothing new while the old points age out. The buffer is a ring of
// maxPoints allocated on enable: when full, the oldest point goes (the trail gets shorter, never
// allocates). Enabling clears it, so a pooled object does not draw a streak from where it was.
//
// For the renderer: pointCount() points, oldest first; WidthAt/ColorAt run from the end values at
// the oldest point (age = time) to the start values at the newest (age 0).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/core/Component.h"

namespace engine {

class Fields;

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;  // when it was laid down (Time::time())
};

class TrailRenderer : public Component {
    ENGINE_COMPONENT(TrailRenderer)
public:
    float time = 0.5f;  // seconds a point lives; <= 0 hides the trail
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    glm::vec4 color{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    int maxPoints = 64;
    bool emitting = true;
    std::string sprite = "Rect";  // a sprite shape name the renderer knows
    bool additive = false;

    static void Describe(Fields& f);

    // Every live (active and enabled) trail, in no particular order.
    static const std::vector<TrailRenderer*>& Active();

    void Clear();
    // 0 while the trail is hidden (time <= 0).
    int pointCount() const { return time > 0.0f ? count_ : 0; }
    // i = 0 is the oldest point.
    const TrailPoint& Point(int i) const { return ring_[Index(i)]; }
    // Seconds since the point was laid down, now = Time::time().
    float AgeAt(int i) const;
    float WidthAt(int i) const;
    glm::vec4 ColorAt(int i) const;
    // Records the object's position now; LateUpdate calls it.
    void Record();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    ~TrailRenderer() override;

    // Engine bookkeeping: index in Active().
    int& activeListSlot() { return activeSlot_; }

private:
    size_t Index(int i) const { return (start_ + static_cast<size_t>(i)) % ring_.size(); }
    void EnsureCapacity();
    void Push(const TrailPoint& p);
    void DropOlderThan(double cutoff);
    float AgeFraction(int i) const;

    List<TrailPoint> ring_;
    size_t start_ = 0;  // index of the oldest point
    int count_ = 0;
    bool headLive_ = false;  // the newest point still follows the object
    int activeSlot_ = -1;
};

}  // namespace engine
