#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// STAND-IN for the screen service, until the screens room brings the real one: only what the run
// scene calls, with the same names. Scenes are switched at once without a loading screen, notices
// and popups are written to the debug log and kept for tests to read. Nothing creates it yet; the
// run goes on without it and RandomByPercent needs no instance.
class UISupport : public Component {
public:
    static inline Handle<UISupport> Instance;

    // What was asked, for tests and the log.
    std::vector<std::string> notices;
    std::vector<std::string> popups;
    int loadLevelDoneCount = 0;

    void Awake() override;
    void OnDestroy() override;

    // True with the given chance: a uniform integer in 0..99 below percent.
    static bool RandomByPercent(int percent);

    void LoadLevel(const std::string& scene);
    // The loading screen leaves.
    void LoadLevelDone();
    // The downloader has the song's files ready: the game scene loads.
    void LoadResourceDone();
    void ShowNoticeMessage(const std::string& text);
    // The currency header takes the configuration's switches again.
    void ReloadHeader() {}
    void ShowPopup(const std::string& name, float delay = 0.0f);
};
