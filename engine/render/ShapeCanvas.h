#pragma once
// A tiny software painter for the sprite atlas: layers filled by signed distance functions in a unit
// square (-1..1, y up), anti-aliased over one pixel, composited premultiplied. The engine paints its mask
// shapes with it, the program its icons (SpriteAtlas::RegisterIcon).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

inline float SdCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

inline float SdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0.0f) {
    const glm::vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Ellipse with semi-axes ab rotated by angle (radians); close to a true distance near the edge.
inline float SdEllipse(glm::vec2 p, glm::vec2 c, glm::vec2 ab, float angle = 0.0f) {
    const float cs = std::cos(-angle), sn = std::sin(-angle);
    const glm::vec2 d = p - c;
    const glm::vec2 q(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    const float k = glm::length(q / ab);
    return (k - 1.0f) * std::min(ab.x, ab.y);
}

inline float SdPolygon(glm::vec2 p, std::initializer_list<glm::vec2> poly) {
    const glm::vec2* v = poly.begin();
    const size_t n = poly.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline float Subtract(float a, float b) { return std::max(a, -b); }

class ShapeCanvas {
public:
    explicit ShapeCanvas(int size) : size_(size), pixel_(2.0f / static_cast<float>(size)), px_(size * size, glm::vec4(0)) {}

    // Paints colour (straight alpha) where sdf(p) < 0.
    template <class Sdf>
    void Fill(Sdf&& sdf, const glm::vec4& color) {
        FillShaded(sdf, [&](glm::vec2) { return color; });
    }

    // Paints shade(p) (straight alpha) where sdf(p) < 0.
    template <class Sdf, class Shade>
    void FillShaded(Sdf&& sdf, Shade&& shade) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                const glm::vec2 p = Point(x, y);
                const float coverage = std::clamp(0.5f - sdf(p) / pixel_, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                const glm::vec4 c = shade(p);
                const float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
                glm::vec4& dst = px_[y * size_ + x];
                dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
            }
        }
    }

    glm::vec2 Point(int x, int y) const {
        return {(static_cast<float>(x) + 0.5f) * pixel_ - 1.0f, (static_cast<float>(y) + 0.5f) * pixel_ - 1.0f};
    }
    int size() const { return size_; }
    float pixel() const { return pixel_; }
    // Premultiplied colour of a pixel; row 0 is the bottom.
    const glm::vec4& At(int x, int y) const { return px_[y * size_ + x]; }

private:
    int size_;
    float pixel_;
    std::vector<glm::vec4> px_;
};

// A five-pointed star, point up, between radii outer and inner.
inline void FillStar(ShapeCanvas& c, glm::vec2 centre, float outer, float inner, const glm::vec4& color) {
    const float kPi = glm::pi<float>();
    glm::vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        pts[i] = centre + glm::vec2(std::cos(a), std::sin(a)) * r;
    }
    c.Fill([&](glm::vec2 p) {
        return SdPolygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
    }, color);
}

}  // namespace engine
