/*
 * Draws the game's coin, power, food, retry and hand icons from signed distance functions,
 * negative inside a shape and positive outside, in a square cell running from -1 to 1 with y
 * upward. A painter works back to front on one canvas, so the order of its fills decides what
 * covers what: usually a larger dark shape first, then the same shape smaller on top, which leaves
 * a rim. The medium and big food tiers reuse the small painters through PaintStamped, so a change
 * to a small icon shows in its higher tiers too. RegisterGameIcons passes the painters to the
 * sprite atlas under the names they are drawn by.
 */
#include "game/state/GameIcons.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/ShapeCanvas.h"
#include "engine/render/SpriteAtlas.h"

namespace {

using engine::FillStar;
using engine::SdBox;
using engine::SdCircle;
using engine::SdEllipse;
using engine::SdPolygon;
using engine::SdSegment;
using engine::ShapeCanvas;
using engine::Subtract;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = glm::pi<float>();
const vec4 kWhite(1.0f);

// Channels run from 0 to 1 and alpha is straight, not multiplied into the colour; PaintStamped has
// to return to this form before it fills.
vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// Vertical light-to-dark shading, so flat icons read as slightly rounded.
auto Shade(vec4 top, vec4 bottom) {
    // The blend follows the height in the cell, not in the shape: y = 1 gives top, y = 0 an even
    // mix, y = -1 bottom. A low shape therefore stays near its bottom colour; the crate in
    // PaintMilk3, from about -0.82 to -0.18, gets only 9 to 41 percent of top. The colours are
    // captured by value because the returned function outlives the parameters.
    return [=](vec2 p) { return glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)); };
}

void PaintCoin(ShapeCanvas& c) {
    c.Fill([](vec2 p) { return SdCircle(p, {0, 0}, 0.94f); }, Rgb(0.78f, 0.5f, 0.04f));
    c.FillShaded([](vec2 p) { return SdCircle(p, {0, 0}, 0.78f); },
                 Shade(Rgb(1.0f, 0.86f, 0.3f), Rgb(0.98f, 0.7f, 0.1f)));
    // The absolute value turns a disc into a band: 0.045 to either side of radius 0.6, so a groove
    // from 0.555 to 0.645 inside the 0.78 face.
    c.Fill([](vec2 p) { return std::abs(glm::length(p) - 0.6f) - 0.045f; }, Rgb(0.86f, 0.58f, 0.06f));
    FillStar(c, {0, -0.02f}, 0.42f, 0.19f, Rgb(0.9f, 0.62f, 0.08f));
    c.Fill([](vec2 p) { return SdEllipse(p, {-0.34f, 0.4f}, {0.22f, 0.1f}, 0.75f); }, Rgb(1, 1, 1, 0.45f));
}

// The list's backing array lives as long as the list itself, which at namespace scope is the whole
// program. A list built inside a function and returned from it would point at a dead array.
const std::initializer_list<vec2> kBoltShape = {{0.2f, 0.86f}, {-0.48f, -0.08f}, {-0.03f, -0.08f},
                                                {-0.22f, -0.86f}, {0.52f, 0.14f},  {0.06f, 0.14f},
                                                {0.37f, 0.86f}};

void PaintBolt(ShapeCanvas& c) {
    // Subtracting from a distance grows the shape and adding shrinks it. The outline grows by 0.05
    // and the face below shrinks by 0.04, so the rim is about 0.09 wide all round from one set of
    // points.
    c.Fill([](vec2 p) { return SdPolygon(p, kBoltShape) - 0.05f; }, Rgb(0.86f, 0.42f, 0.0f));
    c.FillShaded([](vec2 p) { return SdPolygon(p, kBoltShape) + 0.04f; },
                 Shade(Rgb(1.0f, 0.95f, 0.35f), Rgb(1.0f, 0.78f, 0.05f)));
}

void PaintOrange(ShapeCanvas& c) {
    const vec2 centre(0, -0.1f);
    c.Fill([&](vec2 p) { return SdCircle(p, centre, 0.8f); }, Rgb(0.88f, 0.38f, 0.0f));
    c.FillShaded([&](vec2 p) { return SdCircle(p, centre, 0.73f); },
                 [&](vec2 p) {
                     // Shades outward from a light spot at the upper left. The far edge of the
                     // face is about 0.42 + 0.73 = 1.15 from that spot, so dividing by 1.1 reaches
                     // the darker orange just before the edge, and the clamp holds it there.
                     const float t = std::clamp(glm::length(p - vec2(-0.3f, 0.2f)) / 1.1f, 0.0f, 1.0f);
                     return glm::mix(Rgb(1.0f, 0.7f, 0.2f), Rgb(0.98f, 0.5f, 0.02f), t);
                 });
    c.Fill([](vec2 p) { return SdEllipse(p, {-0.32f, 0.2f}, {0.16f, 0.09f}, 0.7f); }, Rgb(1, 1, 1, 0.5f));
    c.Fill([](vec2 p) { return SdSegment(p, {0.0f, 0.62f}, {0.04f, 0.84f}, 0.055f); }, Rgb(0.45f, 0.26f, 0.1f));
    c.Fill([](vec2 p) { return SdEllipse(p, {0.3f, 0.8f}, {0.28f, 0.12f}, 0.4f); }, Rgb(0.22f, 0.62f, 0.16f));
    c.Fill([](vec2 p) { return SdEllipse(p, {0.3f, 0.8f}, {0.22f, 0.07f}, 0.4f); }, Rgb(0.36f, 0.8f, 0.24f));
}

void PaintMeat(ShapeCanvas& c) {
    const vec4 boneEdge = Rgb(0.72f, 0.66f, 0.56f), bone = Rgb(0.98f, 0.95f, 0.86f);
    // One shaft and two knobs joined by min, which is the union of distances. Growing all three
    // radii together gives the rim its shape, so the edge and the bone cannot drift apart.
    auto boneShape = [](vec2 p, float grow) {
        return std::min({SdSegment(p, {0.05f, -0.05f}, {0.5f, -0.5f}, 0.11f + grow),
                         SdCircle(p, {0.45f, -0.69f}, 0.16f + grow), SdCircle(p, {0.69f, -0.45f}, 0.16f + grow)});
    };
    c.Fill([&](vec2 p) { return boneShape(p, 0.05f); }, boneEdge);
    c.Fill([&](vec2 p) { return boneShape(p, 0.0f); }, bone);
    const vec2 centre(-0.22f, 0.22f);
    // Goes over the bone so that the meat hides the shaft's inner end: (0.05, -0.05) is about 0.38
    // from the centre, inside even the shorter radius, while the knobs stay outside.
    c.Fill([&](vec2 p) { return SdEllipse(p, centre, {0.7f, 0.56f}, kPi * 0.25f); }, Rgb(0.5f, 0.2f, 0.07f));
    c.FillShaded([&](vec2 p) { return SdEllipse(p, centre, {0.63f, 0.49f}, kPi * 0.25f); },
                 Shade(Rgb(0.86f, 0.45f, 0.2f), Rgb(0.66f, 0.28f, 0.1f)));
    c.Fill([](vec2 p) { return SdEllipse(p, {-0.4f, 0.42f}, {0.24f, 0.1f}, kPi * 0.25f); }, Rgb(1.0f, 0.72f, 0.48f, 0.7f));
}

void PaintMilk(ShapeCanvas& c) {
    const vec4 edge = Rgb(0.62f, 0.68f, 0.78f);
    auto body = [](vec2 p, float grow) { return SdBox(p, {0, -0.3f}, vec2(0.5f, 0.6f) + grow, 0.04f); };
    // Its lower edge at y = 0.3 is the body's top edge (-0.3 + 0.6), so the two must move together
    // or the carton splits.
    auto gable = [](vec2 p, float grow) {
        return SdPolygon(p, {{-0.5f, 0.3f}, {0.5f, 0.3f}, {0.3f, 0.74f}, {-0.3f, 0.74f}}) - grow;
    };
    // Both parts are joined before the fill, giving one rim round the whole carton and no dark
    // line where they meet.
    c.Fill([&](vec2 p) { return std::min(body(p, 0.05f), gable(p, 0.05f)); }, edge);
    // The cap reaches down to y = 0.72, slightly below the gable's top at 0.74; the gable is
    // filled later and covers that overlap, so no gap shows.
    c.Fill([](vec2 p) { return SdBox(p, {0, 0.82f}, {0.32f, 0.1f}, 0.03f); }, Rgb(0.12f, 0.34f, 0.78f));
    // The hard change of colour at x = 0.18 makes the right-hand strip read as the carton's side
    // face.
    c.FillShaded([&](vec2 p) { return body(p, 0.0f); },
                 [](vec2 p) { return p.x > 0.18f ? Rgb(0.86f, 0.89f, 0.94f) : Rgb(0.99f, 0.99f, 1.0f); });
    c.Fill([&](vec2 p) { return gable(p, 0.0f); }, Rgb(0.22f, 0.52f, 0.96f));
    c.Fill([](vec2 p) { return SdBox(p, {0, -0.3f}, {0.5f, 0.17f}); }, Rgb(0.3f, 0.6f, 1.0f));
    c.Fill([](vec2 p) { return SdEllipse(p, {0, -0.3f}, {0.2f, 0.1f}); }, kWhite);
}

void PaintChips(ShapeCanvas& c) {
    const vec4 stickEdge = Rgb(0.86f, 0.56f, 0.06f), stick = Rgb(1.0f, 0.86f, 0.28f);
    struct Stick {
        vec2 a, b;
    };
    const Stick sticks[] = {{{-0.4f, 0.0f}, {-0.48f, 0.64f}}, {{-0.2f, 0.0f}, {-0.22f, 0.8f}},
                            {{0.02f, 0.0f}, {0.04f, 0.74f}},  {{0.22f, 0.0f}, {0.27f, 0.82f}},
                            {{0.4f, 0.0f}, {0.5f, 0.62f}},    {{-0.08f, 0.0f}, {-0.1f, 0.58f}}};
    // Rim and stick are filled in turn for one stick at a time, so a later stick overlaps an
    // earlier one with its own rim intact. Filling all the rims first would merge overlapping
    // sticks.
    for (const Stick& s : sticks) {
        c.Fill([&](vec2 p) { return SdSegment(p, s.a, s.b, 0.1f); }, stickEdge);
        c.Fill([&](vec2 p) { return SdSegment(p, s.a, s.b, 0.065f); }, stick);
    }
    // The cut circle's lowest point is 1.05 - 0.86 = 0.19, still above the sticks' lower ends near
    // -0.1, so the box hides them. Growth is applied after the cut, so the rim follows the dip as
    // well.
    auto box = [](vec2 p, float grow) {
        const float trapezoid = SdPolygon(p, {{-0.64f, 0.3f}, {0.64f, 0.3f}, {0.46f, -0.86f}, {-0.46f, -0.86f}});
        // The box's top dips in the middle, like a scoop.
        return Subtract(trapezoid, SdCircle(p, {0, 1.05f}, 0.86f)) - grow;
    };
    c.Fill([&](vec2 p) { return box(p, 0.05f); }, Rgb(0.62f, 0.06f, 0.05f));
    c.FillShaded([&](vec2 p) { return box(p, 0.0f); }, Shade(Rgb(0.98f, 0.26f, 0.2f), Rgb(0.84f, 0.12f, 0.1f)));
    c.Fill([](vec2 p) { return SdCircle(p, {0, -0.36f}, 0.2f); }, stick);
}

void PaintDoughnut(ShapeCanvas& c) {
    c.Fill([](vec2 p) { return std::abs(glm::length(p) - 0.56f) - 0.39f; }, Rgb(0.7f, 0.42f, 0.18f));
    c.FillShaded([](vec2 p) { return std::abs(glm::length(p) - 0.56f) - 0.34f; },
                 Shade(Rgb(0.95f, 0.7f, 0.4f), Rgb(0.84f, 0.56f, 0.28f)));
    c.Fill([](vec2 p) {
        // The icing's half width swings between 0.215 and 0.285 in seven waves. The number of
        // waves must be whole: atan2 jumps from pi to -pi on the left, and a fraction would leave
        // a visible step there.
        const float a = std::atan2(p.y, p.x);
        return std::abs(glm::length(p) - 0.56f) - (0.25f + 0.035f * std::sin(a * 7.0f));
    }, Rgb(1.0f, 0.46f, 0.72f));
    const vec4 colors[] = {kWhite, Rgb(1.0f, 0.9f, 0.2f), Rgb(0.3f, 0.7f, 1.0f), Rgb(0.4f, 0.85f, 0.35f)};
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * (2.0f * kPi / 12.0f) + 0.3f;
        // Even sprinkles sit at radius 0.5 and odd ones at 0.64. With a half length of 0.06 and a
        // thickness of 0.028 they cover radii of at most 0.412 to 0.728, within the icing's
        // narrowest band of 0.345 to 0.775.
        const float r = (i % 2 == 0) ? 0.5f : 0.64f;
        const vec2 centre = vec2(std::cos(a), std::sin(a)) * r;
        // Turning faster than the position angle keeps the sprinkles from all pointing outward
        // alike.
        const float turn = a * 1.7f;
        const vec2 half = vec2(std::cos(turn), std::sin(turn)) * 0.06f;
        c.Fill([&](vec2 p) { return SdSegment(p, centre - half, centre + half, 0.028f); }, colors[i % 4]);
    }
    c.Fill([](vec2 p) { return SdEllipse(p, {-0.42f, 0.42f}, {0.16f, 0.06f}, kPi * 0.75f); }, Rgb(1, 1, 1, 0.55f));
}

// --- Medium and big tiers: the small icon repeated, so a tier reads by count and base, not only size.

// One placement of a small icon inside a bigger one: centre and scale in the cell's -1..1 square.
struct Stamp {
    vec2 centre;
    // Must not be 0, since PaintStamped divides by it; 1 fills the cell and 0.5 gives half the
    // width and height.
    float scale;
    float turn = 0.0f;  // radians, counter-clockwise
};

// Paints `paint` scaled and turned at `at`, over what the canvas holds (premultiplied "over").
void PaintStamped(ShapeCanvas& c, void (*paint)(ShapeCanvas&), const Stamp& at) {
    // A separate canvas of the same size, so the painter can use its usual -1 to 1 coordinates and
    // its fills blend among themselves before the result goes over c. Each stamp allocates and
    // paints one again, even when the same icon is repeated.
    ShapeCanvas icon(c.size());
    paint(icon);
    // The angle is negated because the mapping runs backwards, from a point of the target cell to
    // the point of the icon that lands there.
    const float cs = std::cos(-at.turn), sn = std::sin(-at.turn);
    const float n = static_cast<float>(icon.size());
    auto sample = [&](vec2 p) {
        const vec2 d = (p - at.centre) / at.scale;
        const vec2 q(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
        // Bilinear over the icon's pixel centres; outside it is empty.
        const float fx = (q.x + 1.0f) * 0.5f * n - 0.5f, fy = (q.y + 1.0f) * 0.5f * n - 0.5f;
        // Floor, not a plain cast, because fx is negative just outside the left edge: -0.5 must
        // give -1, so that pixel 0 fades into the empty texel beside it. A cast would give 0.
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        auto texel = [&](int x, int y) {
            return (x < 0 || y < 0 || x >= icon.size() || y >= icon.size()) ? vec4(0.0f) : icon.At(x, y);
        };
        return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), tx),
                        glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx), ty);
    };
    // Not a true distance, just clearly inside or clearly outside: the icon's soft edge comes from
    // the sampled alpha in the colour function.
    c.FillShaded([&](vec2 p) { return sample(p).a > 0.0f ? -1.0f : 1.0f; },
                 [&](vec2 p) {
                     const vec4 v = sample(p);
                     // Undoes the premultiplication, as the fill takes straight colours: a sampled
                     // (0.25, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5). Without it, soft edges would be
                     // darkened twice. Zero alpha is kept away from the division.
                     return v.a > 0.0f ? vec4(vec3(v) / v.a, v.a) : vec4(0.0f);
                 });
}

// The lower right copy goes on top. Offset plus scale, 0.27 + 0.68 = 0.95, keeps an unturned copy
// inside the cell; larger values risk cutting it off.
void PaintPair(ShapeCanvas& c, void (*paint)(ShapeCanvas&)) {
    PaintStamped(c, paint, {{-0.27f, 0.13f}, 0.66f, 0.12f});
    PaintStamped(c, paint, {{0.27f, -0.15f}, 0.68f, -0.1f});
}

// Two behind, one in front.
void PaintThree(ShapeCanvas& c, void (*paint)(ShapeCanvas&), float lift) {
    PaintStamped(c, paint, {{-0.36f, 0.12f + lift}, 0.54f, 0.15f});
    PaintStamped(c, paint, {{0.36f, 0.12f + lift}, 0.54f, -0.15f});
    PaintStamped(c, paint, {{0.0f, -0.12f + lift}, 0.58f});
}

// Filled before the food that stands on it. The rim's ellipse sits 0.03 lower than the plate's, so
// about 0.08 of it shows at the front but only 0.02 at the back, as if seen from slightly above.
void PaintPlate(ShapeCanvas& c) {
    c.Fill([](vec2 p) { return SdEllipse(p, {0, -0.64f}, {0.9f, 0.24f}); }, Rgb(0.6f, 0.66f, 0.74f));
    c.Fill([](vec2 p) { return SdEllipse(p, {0, -0.61f}, {0.84f, 0.19f}); }, Rgb(0.97f, 0.98f, 1.0f));
    c.Fill([](vec2 p) { return SdEllipse(p, {0, -0.6f}, {0.56f, 0.1f}); }, Rgb(0.86f, 0.9f, 0.96f));
}

void PaintOrange2(ShapeCanvas& c) { PaintPair(c, PaintOrange); }

void PaintOrange3(ShapeCanvas& c) {
    PaintThree(c, PaintOrange, 0.05f);
    // The bowl's front hides the fruits' lower halves.
    auto bowl = [](vec2 p, float grow) {
        // Max is the intersection: the ellipse cut off above y = -0.3, which leaves its lower half
        // as the bowl.
        return std::max(SdEllipse(p, {0, -0.3f}, vec2(0.9f, 0.62f) + grow), p.y + 0.3f - grow);
    };
    c.Fill([&](vec2 p) { return bowl(p, 0.04f); }, Rgb(0.45f, 0.26f, 0.1f));
    c.FillShaded([&](vec2 p) { return bowl(p, 0.0f); }, Shade(Rgb(0.86f, 0.6f, 0.3f), Rgb(0.66f, 0.42f, 0.18f)));
    // Grooves are limited to the bowl shrunk by 0.06, so they stop short of its rim at any height.
    for (float y : {-0.45f, -0.62f, -0.78f})
        c.Fill([&](vec2 p) { return std::max(std::abs(p.y - y) - 0.025f, bowl(p, -0.06f)); }, Rgb(0.55f, 0.34f, 0.14f));
    c.Fill([](vec2 p) { return SdBox(p, {0, -0.3f}, {0.92f, 0.06f}, 0.05f); }, Rgb(0.72f, 0.48f, 0.22f));
}

void PaintMeat2(ShapeCanvas& c) {
    PaintStamped(c, PaintMeat, {{-0.2f, 0.06f}, 0.72f, 0.0f});
    // The small icon's bone points to the lower right; a quarter turn clockwise takes (0.5, -0.5)
    // to (-0.5, -0.5), the lower left.
    PaintStamped(c, PaintMeat, {{0.2f, 0.06f}, 0.72f, -kPi * 0.5f});  // turned a quarter: the bones cross
}

void PaintMeat3(ShapeCanvas& c) {
    PaintPlate(c);
    PaintThree(c, PaintMeat, 0.04f);
}

void PaintMilk2(ShapeCanvas& c) { PaintPair(c, PaintMilk); }

void PaintMilk3(ShapeCanvas& c) {
    // The cartons' lower ends, at about -0.41 and -0.35, lie behind the crate, whose top is near
    // -0.12, so the crate has to be filled after them.
    PaintStamped(c, PaintMilk, {{-0.5f, 0.12f}, 0.56f});
    PaintStamped(c, PaintMilk, {{0.0f, 0.18f}, 0.56f});
    PaintStamped(c, PaintMilk, {{0.5f, 0.12f}, 0.56f});
    // A wooden crate in front, two planks high.
    c.Fill([](vec2 p) { return SdBox(p, {0, -0.5f}, {0.92f, 0.38f}, 0.04f); }, Rgb(0.42f, 0.24f, 0.1f));
    c.FillShaded([](vec2 p) { return SdBox(p, {0, -0.5f}, {0.86f, 0.32f}, 0.03f); },
                 Shade(Rgb(0.9f, 0.64f, 0.34f), Rgb(0.74f, 0.5f, 0.24f)));
    c.Fill([](vec2 p) { return SdBox(p, {0, -0.5f}, {0.86f, 0.025f}); }, Rgb(0.52f, 0.32f, 0.14f));
    for (float x : {-0.62f, 0.62f})
        c.Fill([&](vec2 p) { return SdBox(p, {x, -0.5f}, {0.05f, 0.3f}); }, Rgb(0.6f, 0.38f, 0.17f));
}

void PaintChips2(ShapeCanvas& c) { PaintPair(c, PaintChips); }

void PaintChips3(ShapeCanvas& c) {
    c.Fill([](vec2 p) { return SdBox(p, {0, -0.74f}, {0.92f, 0.14f}, 0.08f); }, Rgb(0.32f, 0.2f, 0.12f));
    c.FillShaded([](vec2 p) { return SdBox(p, {0, -0.72f}, {0.86f, 0.1f}, 0.06f); },
                 Shade(Rgb(0.55f, 0.38f, 0.24f), Rgb(0.42f, 0.28f, 0.16f)));
    PaintThree(c, PaintChips, 0.06f);
}

void PaintDoughnut2(ShapeCanvas& c) {
    // Opposite turns keep the two sprinkle patterns from looking like copies.
    PaintStamped(c, PaintDoughnut, {{-0.22f, 0.2f}, 0.64f, 0.2f});
    PaintStamped(c, PaintDoughnut, {{0.24f, -0.18f}, 0.66f, -0.3f});
}

void PaintDoughnut3(ShapeCanvas& c) {
    PaintPlate(c);
    PaintThree(c, PaintDoughnut, 0.04f);
}

// A round arrow going clockwise from the top, its head at the top left; white, for the draw colour to tint.
void PaintRetry(ShapeCanvas& c) {
    c.Fill([](vec2 p) {
        const float ring = std::abs(glm::length(p) - 0.53f) - 0.14f;
        // The gap: the part of the ring between 95 and 150 degrees (up and to the left) stays open.
        const float a = std::atan2(p.y, p.x);
        const float gapMid = 2.15f, gapHalf = 0.5f;
        // Remainder folds the angle difference into -pi to pi, so the test would also hold for a
        // gap lying across the left side, where atan2 jumps. The gap is 2.15 plus or minus 0.5
        // radians, about 95 to 152 degrees.
        const float gap = std::abs(std::remainder(a - gapMid, 2.0f * kPi)) < gapHalf && glm::length(p) > 0.2f ? 1.0f : 0.0f;
        const float arc = gap > 0.0f ? 1.0f : ring;
        // The base is centred on y = 0.53, the ring's middle radius. The ring ends at about x =
        // -0.04, and the 0.03 of growth brings the head's base from -0.06 to -0.03, so the two
        // join without a gap.
        const float head = SdPolygon(p, {{-0.06f, 0.86f}, {-0.06f, 0.2f}, {-0.52f, 0.53f}}) - 0.03f;
        return std::min(arc, head);
    }, kWhite);
}

// The parts are united into one distance, so PaintHand can grow the whole hand by 0.07 for a rim
// that runs only round the outside. The fingertip is at about (-0.16, 0.81), left of the cell's
// middle, which matters when placing the icon at a target.
float HandShape(vec2 p) {
    const float palm = SdBox(p, {0.06f, -0.42f}, {0.36f, 0.3f}, 0.2f);
    const float finger = SdSegment(p, {-0.16f, -0.2f}, {-0.16f, 0.66f}, 0.15f);
    const float knuckles = std::min(std::min(SdCircle(p, {0.1f, -0.1f}, 0.14f), SdCircle(p, {0.32f, -0.14f}, 0.13f)),
                                    SdCircle(p, {0.5f, -0.2f}, 0.12f));
    const float thumb = SdSegment(p, {-0.3f, -0.46f}, {-0.56f, -0.2f}, 0.12f);
    return std::min(std::min(palm, finger), std::min(knuckles, thumb));
}

// A pointing hand in skin colour with a dark rim, the finger up: it stands for the player's own finger.
void PaintHand(ShapeCanvas& c) {
    c.Fill([](vec2 p) { return HandShape(p) - 0.07f; }, Rgb(0.23f, 0.15f, 0.0f));
    c.FillShaded([](vec2 p) { return HandShape(p); }, Shade(Rgb(1.0f, 0.88f, 0.76f), Rgb(0.96f, 0.72f, 0.56f)));
    c.Fill([](vec2 p) { return SdEllipse(p, {-0.2f, 0.48f}, {0.06f, 0.12f}); }, Rgb(1, 1, 1, 0.5f));
}

}  // namespace

void RegisterGameIcons() {
    struct Icon {
        const char* name;
        engine::ShapePainter paint;
    };
    // In this order the foods take the atlas cells after the engine's own shapes.
    static constexpr Icon kIcons[] = {
        {"coin", PaintCoin},          {"bolt", PaintBolt},           {"orange", PaintOrange},
        {"meat", PaintMeat},          {"milk", PaintMilk},           {"chips", PaintChips},
        {"doughnut", PaintDoughnut},  {"orange2", PaintOrange2},     {"orange3", PaintOrange3},
        {"meat2", PaintMeat2},        {"meat3", PaintMeat3},         {"milk2", PaintMilk2},
        {"milk3", PaintMilk3},        {"chips2", PaintChips2},       {"chips3", PaintChips3},
        {"doughnut2", PaintDoughnut2}, {"doughnut3", PaintDoughnut3}, {"retry", PaintRetry},
        {"hand", PaintHand},
    };
    // Order counts here: an icon inserted in the middle of the table would shift the cells of
    // those after it, so new ones belong at the end.
    for (const Icon& icon : kIcons) engine::SpriteAtlas::RegisterIcon(icon.name, icon.paint);
}
