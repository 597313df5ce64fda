#pragma once
// Exact tests between two convex shapes, used for trigger overlaps.
#include <LinearMath/btTransform.h>

class btConvexShape;

namespace engine::detail {

// Half the shape's smallest extent along its own axes.
btScalar ThinnestHalfExtent(const btConvexShape& shape);

// True when the shapes touch or overlap at these placements.
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);

// True when the shapes touch at some moment while both move from their first to their second placement
// (linear and angular motion interpolated over the step).
bool ShapesMeetAlong(const btConvexShape* a, const btTransform& a0, const btTransform& a1, const btConvexShape* b,
                     const btTransform& b0, const btTransform& b1);

}  // namespace engine::detail
