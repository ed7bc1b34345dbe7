// The packaged art of the run scene, loaded the way the game loads it (resource paths through
// RenderAssets): every material resolves all of its textures, every resource name the game asks for
// exists, sky faces meet without seams in the orientation the renderer draws them, tiles repeat
// without seams, and the four ball colours stand out from every road.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SONGROAD_SOURCE_DIR) / "assets";

// The four ball colours in palette order: purple, yellow, cyan, pink.
const std::array<glm::vec3, 4> kPalette = {glm::vec3(141, 19, 250) / 255.0f, glm::vec3(245, 223, 15) / 255.0f,
                                           glm::vec3(57, 219, 242) / 255.0f, glm::vec3(246, 50, 127) / 255.0f};

constexpr int kRoadMaterials = 5;
constexpr int kSkyThemes = 7;
constexpr std::array<const char*, 6> kFaceNames = {"front", "back", "left", "right", "up", "down"};

class PackagedArtTest : public ::testing::Test {
protected:
    PackagedArtTest() { engine_.resources().SetRoot(kAssets.string()); }

    static std::shared_ptr<Texture> MustLoad(const std::string& path) {
        auto texture = RenderAssets::LoadTexture(path);
        EXPECT_NE(texture, nullptr) << path;
        if (texture) {
            EXPECT_GT(texture->Width(), 0) << path;
        }
        return texture && texture->Width() > 0 ? texture : nullptr;
    }

    Engine engine_;
    RenderAssets assets_;
};

glm::vec3 Rgb(const Texture& t, int x, int y) { return glm::vec3(t.GetPixel(x, y)); }

glm::vec3 Average(const Texture& t, int x0, int x1) {
    glm::vec3 sum(0.0f);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = x0; x < x1; ++x) sum += Rgb(t, x, y);
    return sum / static_cast<float>((x1 - x0) * t.Height());
}

float MeanDiff(const Texture& t, int ax, int ay, int bx, int by, int count, int stepX, int stepY) {
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 d = glm::abs(Rgb(t, ax + i * stepX, ay + i * stepY) - Rgb(t, bx + i * stepX, by + i * stepY));
        sum += (d.r + d.g + d.b) / 3.0f;
    }
    return sum / static_cast<float>(count);
}

// The largest mean difference between two neighbouring columns (or rows) inside the picture: a
// wrap-around edge that is no worse than this shows no seam.
float WorstStep(const Texture& t, bool columns) {
    float worst = 0.0f;
    const int n = columns ? t.Width() : t.Height();
    for (int i = 0; i + 1 < n; ++i)
        worst = std::max(worst, columns ? MeanDiff(t, i, 0, i + 1, 0, t.Height(), 0, 1)
                                        : MeanDiff(t, 0, i, 0, i + 1, t.Width(), 1, 0));
    return worst;
}

std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(PackagedArtTest, EveryMaterialLoadsWithEveryTextureItNames) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Materials")) {
        if (entry.path().extension() != ".json") continue;
        fs::path relative = fs::relative(entry.path(), kAssets);
        relative.replace_extension();
        const std::string path = relative.generic_string();
        SCOPED_TRACE(path);
        auto material = RenderAssets::LoadMaterial(path);
        ASSERT_NE(material, nullptr);
        std::ifstream in(entry.path());
        const nlohmann::json json = nlohmann::json::parse(in);
        if (json.contains("texture")) {
            EXPECT_NE(material->mainTexture(), nullptr) << json["texture"];
        }
        if (json.contains("textures")) {
            for (const auto& [slot, name] : json["textures"].items())
                EXPECT_NE(material->GetTexture(slot), nullptr) << slot << " " << name;
        }
        EXPECT_TRUE(json.contains("texture") || json.contains("textures")) << "a material without a picture";
        ++count;
    }
    EXPECT_GE(count, kRoadMaterials + 1);
}

TEST_F(PackagedArtTest, EveryPackagedPictureLoadsAndTheWholeSetStaysSmall) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Textures")) {
        if (entry.path().extension() != ".png") continue;
        fs::path relative = fs::relative(entry.path(), kAssets);
        relative.replace_extension();
        auto texture = MustLoad(relative.generic_string());
        if (texture) {
            EXPECT_LE(texture->Width(), 512) << relative;
            EXPECT_LE(texture->Height(), 512) << relative;
        }
        bytes += fs::file_size(entry.path());
    }
    EXPECT_LT(bytes, 6u * 1024 * 1024);
}

TEST_F(PackagedArtTest, TheRoadMaterialsTheRoadBuilderLoadsExist) {
    for (int i = 0; i < kRoadMaterials; ++i)
        EXPECT_NE(RenderAssets::LoadMaterial("Materials/Road/Road_" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(RenderAssets::LoadMaterial("Materials/Road/RoadCG"), nullptr);
    auto black = MustLoad("Textures/Common/black");
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(Rgb(*black, 0, 0), glm::vec3(0.0f));
}

// Every ball and road id the shop tables sell has its look in the run and its pictures in the shop
// (the ball tile from the interface atlas, the road tile and the large road picture from the home atlas).
TEST_F(PackagedArtTest, EverySkinTheShopSellsHasItsPictures) {
    std::set<int> balls, roads;
    for (const char* table : {"shopconfig.csv", "shopconfig_coins.csv"}) {
        const auto rows = ReadCsv(kAssets / table);
        ASSERT_GT(rows.size(), 1u) << table;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (rows[r].size() < 7) continue;
            if (rows[r][6] == "BALL") balls.insert(std::stoi(rows[r][3]));
            if (rows[r][6] == "ROAD") roads.insert(std::stoi(rows[r][3]));
        }
    }
    ASSERT_FALSE(balls.empty());
    ASSERT_FALSE(roads.empty());
    for (int id : balls) {
        const std::string ball = std::to_string(id - 1);
        for (int c = 0; c < 4; ++c) {
            const std::string name = "ball_" + ball + "_" + std::to_string(c);
            MustLoad("Textures/Ball/" + name);
            MustLoad("Textures/BallSprite/" + name + "_f");
            MustLoad("Textures/BallSprite/" + name + "_l");
        }
        EXPECT_NE(SpriteAtlas::Get("ui/ball_" + std::to_string(id)), nullptr) << "shop tile of ball " << id;
    }
    for (int id : roads) {
        EXPECT_LE(id, kRoadMaterials) << "road " << id << " has no material";
        EXPECT_NE(RenderAssets::LoadMaterial("Materials/Road/Road_" + std::to_string(id - 1)), nullptr) << id;
        EXPECT_NE(SpriteAtlas::Get("home/road_" + std::to_string(id - 1)), nullptr) << "shop tile of road " << id;
        EXPECT_NE(SpriteAtlas::Get("home/road_buy_" + std::to_string(id - 1)), nullptr) << "road picture " << id;
    }
}

// Each ball texture reads as its own colour: its average is nearest to that palette colour, and the
// texture wraps round the ball without a seam.
TEST_F(PackagedArtTest, BallTexturesShowTheirColourAndWrapRoundTheBall) {
    for (const auto& entry : fs::directory_iterator(kAssets / "Textures" / "Ball")) {
        const std::string stem = entry.path().stem().string();
        int skin = -1, colour = -1;
        if (std::sscanf(stem.c_str(), "ball_%d_%d", &skin, &colour) != 2) continue;
        SCOPED_TRACE(stem);
        auto t = MustLoad("Textures/Ball/" + stem);
        ASSERT_NE(t, nullptr);
        ASSERT_GE(colour, 0);
        ASSERT_LT(colour, 4);
        const glm::vec3 average = Average(*t, 0, t->Width());
        int nearest = 0;
        for (int c = 1; c < 4; ++c)
            if (glm::distance(average, kPalette[c]) < glm::distance(average, kPalette[nearest])) nearest = c;
        EXPECT_EQ(nearest, colour);
        const int w = t->Width();
        EXPECT_LE(MeanDiff(*t, 0, 0, w - 1, 0, t->Height(), 0, 1), WorstStep(*t, true) + 0.01f);
    }
}

// Road tiles repeat along the road without a seam, and the ball colours stand out from the road
// between its edges.
TEST_F(PackagedArtTest, RoadTilesRepeatAlongTheRoadAndBallsStandOutOnThem) {
    for (int i = 0; i <= kRoadMaterials; ++i) {
        const std::string path = i < kRoadMaterials ? "Materials/Road/Road_" + std::to_string(i) : "Materials/Road/RoadCG";
        SCOPED_TRACE(path);
        auto material = RenderAssets::LoadMaterial(path);
        ASSERT_NE(material, nullptr);
        auto t = material->mainTexture();
        ASSERT_NE(t, nullptr);
        const int w = t->Width(), h = t->Height();
        EXPECT_LE(MeanDiff(*t, 0, 0, 0, h - 1, w, 1, 0), WorstStep(*t, false) + 0.01f);
        const glm::vec3 road = Average(*t, w / 6, w - w / 6);
        for (int c = 0; c < 4; ++c) EXPECT_GT(glm::distance(road, kPalette[c]), 0.4f) << "colour " << c;
    }
}

// The faces as the renderer draws them (seen from inside, u to the viewer's right, v up): front +z,
// back -z, left -x, right +x, up +y with its top towards -z, down -y with its top towards +z.
struct Face {
    glm::vec3 forward, right, up;
};
constexpr std::array<Face, 6> kFaces = {{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                         {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                         {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                         {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                                         {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}};

// The texel of the cube that a direction meets.
glm::vec3 SampleCube(const std::array<std::shared_ptr<Texture>, 6>& faces, const glm::vec3& d) {
    int best = 0;
    for (int f = 1; f < 6; ++f)
        if (glm::dot(d, kFaces[f].forward) > glm::dot(d, kFaces[best].forward)) best = f;
    const Face& face = kFaces[best];
    const float depth = glm::dot(d, face.forward);
    const float a = glm::dot(d, face.right) / depth, b = glm::dot(d, face.up) / depth;
    const Texture& t = *faces[best];
    const int x = std::clamp(static_cast<int>((a + 1.0f) * 0.5f * t.Width()), 0, t.Width() - 1);
    const int y = std::clamp(static_cast<int>((b + 1.0f) * 0.5f * t.Height()), 0, t.Height() - 1);
    return Rgb(t, x, y);
}

class SkyThemeTest : public PackagedArtTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkyThemeTest, FacesAreSquareAndMeetWithoutSeams) {
    const int theme = GetParam();
    std::array<std::shared_ptr<Texture>, 6> faces;
    auto sky = RenderAssets::LoadMaterial("Materials/Sky/SkyBox");
    ASSERT_NE(sky, nullptr);
    for (int f = 0; f < 6; ++f) {
        faces[f] = MustLoad("Textures/SkyBox/" + std::to_string(theme) + "_" + kFaceNames[f]);
        ASSERT_NE(faces[f], nullptr);
        EXPECT_EQ(faces[f]->Width(), faces[f]->Height());
        EXPECT_EQ(faces[f]->Width(), faces[0]->Width());
        sky->SetTexture(Material::kSkyboxSlots[f], faces[f]); // as the sky loader fills the slots
    }
    const int n = faces[0]->Width();
    // Each texel on a face's border against the texel just across the edge on the neighbouring face,
    // measured against the same step between the last two texels inside the face: a face turned or
    // swapped makes the step across the edge stand out from the steps within.
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        float seam = 0.0f, within = 0.0f;
        for (int edge = 0; edge < 4; ++edge) {
            for (int i = 0; i < n; ++i) {
                const float along = 2.0f * (i + 0.5f) / n - 1.0f;
                const auto at = [&](float depth) {
                    // depth: how far from the face's centre, in face units (1 is the edge)
                    switch (edge) {
                    case 0: return face.forward + along * face.right + depth * face.up;
                    case 1: return face.forward + along * face.right - depth * face.up;
                    case 2: return face.forward - depth * face.right + along * face.up;
                    default: return face.forward + depth * face.right + along * face.up;
                    }
                };
                const float texel = 2.0f / n;
                const auto step = [&](float from, float to) {
                    const glm::vec3 d = glm::abs(SampleCube(faces, at(from)) - SampleCube(faces, at(to)));
                    return (d.r + d.g + d.b) / 3.0f;
                };
                seam += step(1.0f - texel / 2, 1.0f + texel / 2);
                within += step(1.0f - 3 * texel / 2, 1.0f - texel / 2);
            }
        }
        EXPECT_LT(seam, 1.5f * within + 0.004f * 4 * n) << kFaceNames[f] << ": " << seam / (4 * n) << " across, "
                                                         << within / (4 * n) << " within";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, SkyThemeTest, ::testing::Range(1, kSkyThemes + 1));

} // namespace
