/*
 * Generates the arrays of simple solids and sky faces on the CPU. The flat-sided shapes are put
 * together from one quad helper, while the sphere and cylinder lay out rows of vertices and join
 * neighbouring rows by index. Nothing is kept between calls, and each generator returns a fresh
 * MeshData by value.
 */
#include "platform/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}

void MeshPrimitives::AppendQuad(MeshData& mesh, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                                const glm::vec3& normal) {
    // The vertex count is read before anything is added, so the new indices refer to this quad
    // even in a mesh that already has others. With 8 vertices present the triangles are 8, 9, 10
    // and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(),
                          {centre - right - up, centre + right - up, centre + right + up, centre - right + up});
    mesh.normals.insert(mesh.normals.end(), 4, normal);
    mesh.uvs.insert(mesh.uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData MeshPrimitives::Quad(float width, float height) {
    MeshData mesh;
    AppendQuad(mesh, glm::vec3(0.0f), glm::vec3(width * 0.5f, 0.0f, 0.0f), glm::vec3(0.0f, height * 0.5f, 0.0f),
               glm::vec3(0.0f, 0.0f, -1.0f));
    return mesh;
}

MeshData MeshPrimitives::Box(const glm::vec3& size) {
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 normal, up;
    };
    // The top and bottom faces take z as their up direction, because y is parallel to their
    // normals and the cross product below would be zero.
    const Face faces[] = {{{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                          {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // Seen from outside, looking along -normal, the viewer's right is normal x up in these coordinates.
        const glm::vec3 right = glm::cross(f.normal, f.up);
        // Each vector has one non-zero component, so multiplying by h picks the half-size of that
        // axis. For size (2, 4, 6) the +z face is centred at (0, 0, 3) with half-extents 1 across
        // and 2 up.
        AppendQuad(mesh, f.normal * h, right * h, f.up * h, f.normal);
    }
    return mesh;
}

MeshData MeshPrimitives::Sphere(float radius, int segments, int rings) {
    // Fewer than three segments or two rings would enclose no volume, and zero would divide by
    // zero below.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData mesh;
    for (int i = 0; i <= rings; ++i) {
        // Latitude climbs from the bottom pole to the top one; with 16 rings, row 8 is the
        // equator.
        const float lat = std::numbers::pi_v<float> * (static_cast<float>(i) / rings - 0.5f);
        // The last column repeats the positions of the first but has u = 1 instead of 0. Without
        // it the final strip would run the texture backwards to the start.
        for (int j = 0; j <= segments; ++j) {
            // Longitude runs so that a rising j moves to the right of a viewer outside the sphere.
            const float lon = -kTwoPi * static_cast<float>(j) / segments;
            const glm::vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            mesh.positions.push_back(n * radius);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(static_cast<float>(j) / segments, static_cast<float>(i) / rings);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t bl = i * row + j, br = bl + 1, tl = bl + row, tr = tl + 1;
            // At a pole the whole row falls on one point, so one triangle of each cell there has
            // no area and is left out. The default 24 by 16 sphere therefore has 720 triangles,
            // not 768.
            if (i != 0) mesh.indices.insert(mesh.indices.end(), {bl, br, tr});
            if (i + 1 != static_cast<std::uint32_t>(rings)) mesh.indices.insert(mesh.indices.end(), {bl, tr, tl});
        }
    }
    return mesh;
}

MeshData MeshPrimitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const float h = height * 0.5f;
    // The side has a bottom row and then a top row, so adding `row` to an index moves straight up.
    for (int k = 0; k <= 1; ++k) {
        for (int j = 0; j <= segments; ++j) {
            const float lon = -kTwoPi * static_cast<float>(j) / segments;
            const glm::vec3 n(std::sin(lon), 0.0f, std::cos(lon));
            mesh.positions.push_back(n * radius + glm::vec3(0.0f, k == 0 ? -h : h, 0.0f));
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(static_cast<float>(j) / segments, static_cast<float>(k));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        mesh.indices.insert(mesh.indices.end(), {j, j + 1, j + 1 + row, j, j + 1 + row, j + row});
    // The caps get vertices of their own, since a rim point needs a vertical normal here and a
    // horizontal one on the side.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const glm::vec3 n(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
        const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.emplace_back(0.0f, y, 0.0f);
        mesh.normals.push_back(n);
        mesh.uvs.emplace_back(0.5f, 0.5f);
        for (int j = 0; j <= segments; ++j) {
            // Seen from above the angle rises from +x towards +z, counter-clockwise on screen.
            const float a = kTwoPi * static_cast<float>(j) / segments;
            mesh.positions.emplace_back(std::cos(a) * radius, y, std::sin(a) * radius);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // The rim starts right after the centre vertex. The bottom cap swaps a and b because
            // the same angle order looks clockwise from below.
            const std::uint32_t a = centre + 1 + j, b = a + 1;
            if (cap == 0)
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
    return mesh;
}

MeshData MeshPrimitives::SkyboxFace(int face) {
    struct Face {
        glm::vec3 direction, up;
    };
    static const Face faces[6] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                                  {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};
    // An index out of range is clamped to the nearest face: 7 gives the down face and -1 the front
    // one.
    const Face& f = faces[std::clamp(face, 0, 5)];
    MeshData mesh;
    // Looking along `direction` from the centre, the viewer's right is up x direction.
    AppendQuad(mesh, f.direction, glm::cross(f.up, f.direction), f.up, -f.direction);
    return mesh;
}
