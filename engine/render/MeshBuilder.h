#pragma once
// Procedural primitives, unit-sized and centred on the origin, y up:
//   Cube      1 x 1 x 1, hard edges.
//   Sphere    diameter 1.
//   Cylinder  height 2 (y -1..1), diameter 1, flat caps.
//   Capsule   height 2 (y -1..1), radius 0.5.
//   Cone      height 1 (y -0.5..0.5), base diameter 1, apex up.
//   Torus     lying in the XZ plane: outer diameter 1, tube diameter 0.3.
//   Plane     10 x 10 on XZ facing +y, 10 x 10 cells.
//   Quad      1 x 1 in the XY plane facing -z (towards a camera looking down +z).
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    static MeshData Cube();
    static MeshData Sphere(int segments = 24, int rings = 16);
    static MeshData Cylinder(int segments = 24);
    static MeshData Capsule(int segments = 24, int capRings = 8);
    static MeshData Cone(int segments = 24);
    static MeshData Torus(int segments = 32, int sides = 12);
    static MeshData Plane(int cells = 10);
    static MeshData Quad();
};

}  // namespace engine
