#pragma once
#include <string>
#include <string_view>
#include <vector>

// Stand-in for the home screen's windows that later work brings: the day's challenge window and
// the achievement window. Each opening shows a plain window with its title and a close button
// (from "Prefabs/Home/StandInWindow"), so every button keeps the flow going. Every call is recorded
// by name for tests. The real windows replace these one by one.
class HomeStandIns {
public:
    HomeStandIns() = delete;

    static void OpenChallenge();
    static void OpenAchievements();

    // "ChallengeUI", "AchievementUI", ... in call order.
    static const std::vector<std::string>& Calls();
    static void ClearCalls();

private:
    static void Record(std::string call);
    static void OpenWindow(std::string_view titleKey, const std::string& message);
};
