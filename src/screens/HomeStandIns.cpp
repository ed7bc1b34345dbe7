/*
 * Opens a titled placeholder window from a prefab and keeps the name of each opening in one list
 * shared by the whole program. The name is recorded before the window is built, so it is in the
 * list even when the prefab cannot be loaded.
 */
#include "screens/HomeStandIns.h"

#include "data/LocalizationManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/StandInPopup.h"
#include "screens/UISupport.h"

namespace {

// Built on first use, so the list exists whichever code asks for it first.
std::vector<std::string>& TheCalls() {
    static std::vector<std::string> calls;
    return calls;
}

} // namespace

void HomeStandIns::Record(std::string call) {
    Debug::Log("Stand-in: " + call);
    TheCalls().push_back(std::move(call));
}

const std::vector<std::string>& HomeStandIns::Calls() { return TheCalls(); }

void HomeStandIns::ClearCalls() { TheCalls().clear(); }

// Without a screen service the window is still made, only with no parent; without a prefab nothing
// opens. A prefab that lacks the title or the popup component skips just that step.
void HomeStandIns::OpenWindow(std::string_view titleKey, const std::string& message) {
    UISupport* ui = UISupport::Instance.get();
    GameObject* parent = ui ? ui->popupParent.get() : nullptr;
    auto prefab = Resources::LoadPrefab("Prefabs/Home/StandInWindow");
    GameObject* popup = prefab ? prefab->Instantiate(parent ? &parent->transform() : nullptr) : nullptr;
    if (!popup) return;
    popup->transform().SetLocalPosition(glm::vec3(0.0f));
    RectTransform::Of(*popup).StretchToParent();
    if (Transform* title = popup->transform().Find("Window/1.Title")) {
        if (Text* text = title->gameObject().GetComponent<Text>()) text->SetText(LocalizationManager::GetString(titleKey));
    }
    if (StandInPopup* window = popup->GetComponent<StandInPopup>()) {
        window->Init();
        window->SetMessage(message);
    }
}

void HomeStandIns::OpenChallenge() {
    Record("ChallengeUI");
    OpenWindow("DAILY_CHALLENGE", "");
}

void HomeStandIns::OpenAchievements() {
    Record("AchievementUI");
    OpenWindow("ACHIEVEMENTS", "");
}
