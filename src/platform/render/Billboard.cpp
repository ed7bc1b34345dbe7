/*
 * Places flat quads so that they face the camera, either through one world matrix or as four
 * corners appended to a shared mesh. Neither way keeps state, so the caller builds them again when
 * the camera moves.
 */
#include "platform/render/Billboard.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderCamera.h"

glm::mat4 Billboard::FacingCamera(const glm::vec3& position, const RenderCamera& camera, const glm::vec2& size) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(camera.Rotation()) *
           glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
}

void Billboard::AppendQuad(MeshData& mesh, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                           float size, float rotation, const glm::vec4& color) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    // The axes turn in the quad's own plane, from right towards up; size 2 puts each edge 1 unit
    // from the centre.
    const glm::vec3 r = (right * c + up * s) * (size * 0.5f);
    const glm::vec3 u = (up * c - right * s) * (size * 0.5f);
    // right x up points away from the camera in these coordinates; the quad's front faces it.
    const glm::vec3 normal = -glm::normalize(glm::cross(right, up));
    // Taken before the corners go in: with 8 vertices present the triangles are 8, 9, 10 and 8,
    // 10, 11.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {centre - r - u, centre + r - u, centre + r + u, centre - r + u});
    mesh.normals.insert(mesh.normals.end(), 4, normal);
    mesh.uvs.insert(mesh.uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    mesh.colors.insert(mesh.colors.end(), 4, color);
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
