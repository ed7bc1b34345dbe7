#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/spline/SplineComponent.h"
#include "run/RunComponents.h"
#include "RunRig.h"

namespace runnertest {

// The run scene with the road-object templates from assets/Prefabs/Road, their pools, and three
// straight roads along z: road 0 from 0 to 400 (its ramp a straight run to 460), a gap, road 1 from
// 475 (at height -20) to 900, road 2 from 925 on (at -40). Obstacles are laid by hand.
class RunnerScene : public runrig::RunScene {
public:
    RunnerScene() {
        engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        RegisterRenderComponents(engine.registry());
        RegisterRunComponents(engine.registry());
        support->ballPrefab->AddComponent<Collider>().size = glm::vec3(1.4f);
        holder = &GameObject::Create("Templates");
        holder->SetActive(false);
        const std::pair<const char*, Handle<GameObject>*> templates[] = {
            {"GoldItem", &run->goldItemPrefab},       {"ColorGate", &run->colorGatePrefab},
            {"WhiteGate", &run->whiteGatePrefab},     {"ColorTrap", &run->colorTrapPrefab},
            {"StaticBall", &run->staticBallTrapPrefab}, {"MoveBall", &run->moveBallTrapPrefab},
            {"MisteryBox", &run->misteryBoxPrefab},   {"BallExplore", &run->ballExplorePrefab}};
        for (const auto& [name, field] : templates) {
            auto prefab = Resources::LoadPrefab(std::string("Prefabs/Road/") + name);
            *field = prefab ? prefab->Instantiate(&holder->transform()) : nullptr;
        }
        run->CreatePools();
        GameObject& obstacles = GameObject::Create("Obstascle", &run->transform());
        run->obstascleParent = &obstacles;

        const float starts[] = {0.0f, 475.0f, 925.0f};
        const float ends[] = {400.0f, 900.0f, 5000.0f};
        for (int k = 0; k < 3; ++k) {
            SplineComponent& s = GameObject::Create("Spline " + std::to_string(k)).AddComponent<SplineComponent>();
            const float y = -20.0f * static_cast<float>(k);
            const float length = k < 2 ? ends[k] - starts[k] + 60.0f : ends[k] - starts[k];
            for (int i = 0; i <= 10; ++i) s.GetSpline().Add(glm::vec3(0.0f, y, starts[k] + length * i / 10.0f));
            s.GetSpline().Refresh();
            run->ListSplines.emplace_back(&s);
        }
        run->ListSplineSettings.clear();
        for (int k = 0; k < 3; ++k) {
            SplineSetting setting;
            setting.StartDistance = starts[k];
            setting.EndDistance = ends[k];
            // Where the song is when the road starts, as the road cut gives it (75 units a second from 50).
            setting.StartTime = k > 0 ? (starts[k] - 50.0f) / 75.0f : 0.0f;
            setting.JumpTime = k < 2 ? 1.0f : 0.0f;
            run->ListSplineSettings.push_back(setting);
        }
        run->endPosition = 100000.0f;
        run->listStartColor = GSetting::ListColor;
        run->PrepareData();
    }

    // An obstacle record in the palette's order of colours.
    CSplinePoint& Add(ObstascleType type, float distance, int line = 1) {
        CSplinePoint p;
        p.obstascleType = type;
        p.distance = distance;
        p.timeAppear = (distance - 50.0f) / 75.0f;
        p.line = line;
        p.roadId = static_cast<int>(run->listObstasclePos.size());
        p.listColor = GSetting::ListColor;
        run->listObstasclePos.push_back(p);
        return run->listObstasclePos.back();
    }
    // The clock running: playing, as after the first touch.
    void Play() {
        game->isPlaying = true;
        ball->SetColor(GSetting::ListColor[0]);
    }
    int Count(std::string_view line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

    GameObject* holder = nullptr;
};

} // namespace runnertest
