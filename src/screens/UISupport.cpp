/*
 * Switches scenes and keeps the notices and popups asked for. Awake connects the data layer's
 * DataLinks callbacks to the one instance. With a downloader present, "2.Game" loads in two steps:
 * LoadLevel starts PrepareData and returns, and LoadResourceDone loads the scene later.
 */
#include "screens/UISupport.h"

#include "data/DataLinks.h"
#include "data/FileDownloader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Random.h"

void UISupport::Awake() {
    if (Instance) return;
    Instance = this;
    DataLinks::ShowNoticeMessage = [](const std::string& text) {
        if (UISupport* ui = Instance.get()) ui->ShowNoticeMessage(text);
    };
    DataLinks::LoadResourceDone = [] {
        if (UISupport* ui = Instance.get()) ui->LoadResourceDone();
    };
}

void UISupport::OnDestroy() {
    // A second copy set no links, so it must not clear the first one's.
    if (Instance.get() != this) return;
    Instance = nullptr;
    DataLinks::ShowNoticeMessage = nullptr;
    DataLinks::LoadResourceDone = nullptr;
}

// With 30, the draws 0 to 29 pass; 0 never passes and 100 always does.
bool UISupport::RandomByPercent(int percent) { return Random::Range(0, 100) < percent; }

void UISupport::LoadLevel(const std::string& scene) {
    Debug::Log("LoadLevel " + scene);
    // The game scene waits for the song's files.
    if (scene == "2.Game" && FileDownloader::Instance) {
        Debug::Log("CheckResource");
        FileDownloader::Instance->PrepareData();
        return;
    }
    SceneManager::LoadScene(scene);
}

void UISupport::LoadLevelDone() {
    ++loadLevelDoneCount;
    Debug::Log("LoadLevelDone");
}

void UISupport::ShowNoticeMessage(const std::string& text) {
    notices.push_back(text);
    Debug::LogWarning("Notice: " + text);
}

void UISupport::ShowPopup(const std::string& name, float delay) {
    popups.push_back(name);
    Debug::Log("ShowPopup " + name + " after " + std::to_string(delay) + " s");
}

void UISupport::LoadResourceDone() {
    Debug::Log("LoadResourceDone");
    // Loaded directly, because LoadLevel would go back to PrepareData.
    SceneManager::LoadScene("2.Game");
}
