/*
 * Gives the road objects one shared way to stand, label, colour and animate themselves. The
 * functions keep no state; they work on the objects passed in and read the palette and switches
 * from GSetting and RemoteCfg and the pictures from PrefabSupport. A colour travels as a vector
 * until PaletteIndex turns it into the index that ApplyBallSkin uses for its lists. Missing
 * children, renderers or pictures are tolerated, so an incomplete template still yields a placed
 * object.
 */
#include "run/RoadObjectLayout.h"

#include "platform/engine/Collider.h"

#include <algorithm>

#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextMesh.h"
#include "run/CSplinePoint.h"
#include "run/PrefabSupport.h"
#include "run/TrapString.h"

// The flag picks the table: lane 1 is 0 with three lanes but -1.25 with four, and lane 3 exists
// only with four.
std::optional<float> RoadObjectLayout::LaneX(int line, bool isFourBall) {
    static constexpr float kThree[] = {-3.5f, 0.0f, 3.5f};
    static constexpr float kFour[] = {-3.75f, -1.25f, 1.25f, 3.75f};
    if (isFourBall) {
        if (line >= 0 && line < 4) return kFour[line];
    } else if (line >= 0 && line < 3) {
        return kThree[line];
    }
    return std::nullopt;
}

GameObject* RoadObjectLayout::Child(GameObject& object, const char* path) {
    Transform* t = object.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void RoadObjectLayout::EnableArrow(Component& owner, GameObject* arrow, float low, float high) {
    // This comes before the null test, so the owner's sequences stop even when it has no arrow.
    owner.StopAllSequences();
    if (!arrow) return;
    arrow->SetActive(true);
    owner.StartSequence(_ArrowAnimation(arrow->transform(), low, high, 0.5f));
}

Collider* RoadObjectLayout::FitBall(GameObject& ball, Transform& parent, float eulerY, const glm::vec3& triggerSize) {
    ball.SetTag("ColorBall");
    ball.SetName("Ball");
    ball.transform().SetParent(&parent, false);
    // The angles are local and set after parenting, so eulerY is relative to the road object.
    ball.transform().SetLocalEulerAngles(glm::vec3(0.0f, eulerY, 0.0f));
    Collider* collider = ball.GetComponent<Collider>();
    if (collider) {
        collider->isTrigger = true;
        collider->size = triggerSize;
    }
    ball.SetActive(true);
    return collider;
}

void RoadObjectLayout::Place(GameObject& object, const CSplinePoint& point, float& timeAppear, Handle<TextMesh>& lbTimer) {
    object.transform().SetPosition(point.position);
    object.transform().SetRotation(point.rotation);
    GameObject* label = Child(object, "TimeAppear");
    lbTimer = label ? label->GetComponent<TextMesh>() : nullptr;
    if (GSetting::IsShowTimeInRoad) {
        // The caller's timeAppear is written only when times are shown; otherwise it keeps its
        // earlier value.
        timeAppear = point.timeAppear;
        if (label) label->SetActive(true);
        if (TextMesh* text = lbTimer.get()) text->SetText(TrapString::FormatTime(timeAppear));
    } else if (label) {
        label->SetActive(false);
    }
}

int RoadObjectLayout::PaletteIndex(const glm::vec4& color) {
    const auto& palette = GSetting::ListColor;
    // The match is exact on all four components, so a colour with a changed alpha or a rounding
    // difference gives -1.
    const auto found = std::find(palette.begin(), palette.end(), color);
    return found == palette.end() ? -1 : static_cast<int>(found - palette.begin());
}

glm::vec4 RoadObjectLayout::FakeColor(const glm::vec4& segmentColor) {
    // This works on a copy, so the erase leaves the shared palette whole. With colours A, B, C a
    // segment of A gives B, while B or C gives A. When no other colour remains, the segment's own
    // is returned.
    std::vector<glm::vec4> others = GSetting::ListColor;
    const auto found = std::find(others.begin(), others.end(), segmentColor);
    if (found != others.end()) others.erase(found);
    return others.empty() ? segmentColor : others.front();
}

// Child 0 is taken as the model, so the order of the template's children matters; a ball without
// children is left as it is.
void RoadObjectLayout::ApplyBallSkin(GameObject& ball, int index, View view) {
    if (ball.transform().childCount() == 0) return;
    GameObject& model = ball.transform().GetChild(0).gameObject();
    GameObject* sprite = Child(ball, "BallSprite");
    const PrefabSupport* support = PrefabSupport::Instance.get();
    if (RemoteCfg::GetBool(RemoteKey::ActiveBall3DFake)) {
        model.SetActive(false);
        if (!sprite) return;
        sprite->SetActive(true);
        std::shared_ptr<Texture> picture;
        if (support) {
            const auto& pictures = view == View::Side ? support->sprBallL : support->sprBallF;
            // An index of -1 from PaletteIndex fails this test, leaving the picture null; the
            // warning is logged and the null picture is still set, replacing the one from an
            // earlier use.
            if (index >= 0 && index < static_cast<int>(pictures.size())) picture = pictures[index];
        }
        if (!picture) Debug::LogWarning("Road ball: no ball picture for colour " + std::to_string(index));
        if (auto* r = sprite->GetComponent<MeshRenderer>()) {
            if (Material* m = r->material()) m->SetMainTexture(picture);
        }
        return;
    }
    // The flat picture may itself be child 0, in which case it is the model and must stay visible.
    if (sprite && sprite != &model) sprite->SetActive(false);
    model.SetActive(true);
    std::shared_ptr<Texture> texture;
    if (support && index >= 0 && index < static_cast<int>(support->ballTextures.size())) {
        texture = support->ballTextures[index];
    }
    if (!texture) Debug::LogWarning("Road ball: no ball texture for colour " + std::to_string(index));
    std::vector<MeshRenderer*> renderers = model.GetComponentsInChildren<MeshRenderer>(true);
    // With level of detail on, up to four renderers are skinned, so a model with two gets both;
    // with it off only the first is. A model with none gives 0 and the loop is skipped.
    const std::size_t count = std::min<std::size_t>(GSetting::IsActiveLOD ? 4 : 1, renderers.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (Material* m = renderers[i]->material()) m->SetMainTexture(texture);
    }
}

void RoadObjectLayout::TintShadow(GameObject& shadow, const glm::vec4& color, float alpha) {
    if (auto* r = shadow.GetComponent<MeshRenderer>()) {
        if (Material* m = r->material()) m->SetMainColor(glm::vec4(color.r, color.g, color.b, alpha));
    }
}

Sequence RoadObjectLayout::_ArrowAnimation(Transform& arrow, float low, float high, float half) {
    const Handle<GameObject> owner(&arrow.gameObject());
    const auto setY = [&arrow](float y) {
        const glm::vec3 p = arrow.localPosition();
        arrow.SetLocalPosition(glm::vec3(p.x, y, p.z));
    };
    while (owner) {
        for (const auto& [from, to] : {std::pair{low, high}, std::pair{high, low}}) {
            setY(from);
            for (float k = 0.0f; k < 1.0f;) {
                co_await NextFrame();
                // The arrow can be destroyed during the wait, and the reference would then dangle,
                // so the handle is tested before the next setY.
                if (!owner) co_return;
                // With half at 0.5 and frames of 0.1 s, k grows by 0.2, so a leg from 4 to 6
                // passes 4.4, 4.8 and so on for about five frames. The cap lands it exactly on its
                // end; a half of 0 or less jumps there in one frame.
                k = half > 0.0f ? std::min(1.0f, k + Time::deltaTime() / half) : 1.0f;
                setY(from + (to - from) * k);
            }
        }
    }
}
