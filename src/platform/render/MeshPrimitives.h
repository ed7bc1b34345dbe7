#pragma once
#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

// Shape generators for road objects, effects and tests: a UV sphere, a quad, a box, a cylinder, and the
// sky's cube faces. Every shape is centred on its origin, with normals, UVs and triangles wound
// counter-clockwise as seen from outside (the front).
class MeshPrimitives {
public:
    static MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // In the x-y plane, facing -z (towards an unrotated camera looking along +z).
    static MeshData Quad(float width = 1.0f, float height = 1.0f);
    static MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
    // Along the y axis.
    static MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // One face of a unit cube seen from inside, in the skybox's slot order (front +z, back -z, left -x,
    // right +x, up +y, down -y), u running to the viewer's right and v up.
    static MeshData SkyboxFace(int face);

    // Appends a quad with half-extents `right` and `up` about `centre`, front facing `normal`.
    static void AppendQuad(MeshData& mesh, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                           const glm::vec3& normal);
};
