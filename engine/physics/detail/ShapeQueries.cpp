#include "engine/physics/detail/ShapeQueries.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::detail {

btScalar ThinnestHalfExtent(const btConvexShape& shape) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    return half[half.minAxis()];
}

bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults res;
    // Distance works on the shapes' cores (spheres as points, capsules as segments, boxes shrunk by their
    // margin); the shapes touch when the cores are no further apart than the two margins.
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, res)) return res.distance <= a->getMargin() + b->getMargin();
    if (res.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return btGjkEpaSolver2::Penetration(a, ta, b, tb, guess, res);
}

bool ShapesMeetAlong(const btConvexShape* a, const btTransform& a0, const btTransform& a1, const btConvexShape* b,
                     const btTransform& b0, const btTransform& b1) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btContinuousConvexCollision cast(a, b, &simplex, &penetration);
    btConvexCast::CastResult result;
    return cast.calcTimeOfImpact(a0, a1, b0, b1, result);
}

}  // namespace engine::detail
