#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameObject;

// The more-apps service's records (JSON whose keys are the field names).
struct Result {
    std::string appName;
    std::string appIcon;
    std::string appUrl;
    std::string currantAppVersion;
    std::string stableAppVersion;
};

struct GetData {
    std::vector<Result> data;
    int error = 0;
    std::string message;

    // Nothing when the text is not such a record (fields of the wrong type are left at their defaults).
    static std::optional<GetData> Parse(const std::string& text);
};

// A more-apps and version-check screen filled from the more-apps web service: one button per other
// app (its icon and name, opening its page), and the play panel, or the update panel when the
// service names a newer version of this app. Nothing in the game opens it. The fetch is tried a
// few times, then given up; only http and https addresses are fetched or opened.
class ShowData : public Component {
public:
    static constexpr int maxAttempts = 3;
    static constexpr float retryDelay = 2.0f;
    static constexpr std::string_view servicePath = "/fenk-web/classify/getVorlaMoreApp";

    // Set in the scene.
    Handle<GameObject> button;
    Handle<GameObject> parentObject;
    Handle<GameObject> playpanel;
    Handle<GameObject> updatepanel;
    // The service's base address (a setting) followed by servicePath.
    std::string jsonURL;
    // The store's page of an app, its identifier appended.
    std::string storeAddress = "https://play.google.com/store/apps/details?id=";
    std::string appId = "com.songroad.game";

    std::string name;
    std::string Curversion;
    float CurVer = 0.0f;
    float ApiAppVer = 0.0f;
    Handle<GameObject> btns;
    // Fetches made so far (the last one included).
    int attempts = 0;

    // Fills in this app's name and version and starts the fetch.
    void Start() override;

    void updatebtn();
    void exitbtn();
    void Moreappbtn(const std::string& url);
    void closebtn();

    // One button per entry but this app's own; then the version check.
    void Fill(const GetData& record);
    // A version text read as a decimal number ("." as the point); 0 when it is none.
    static float ReadVersion(const std::string& text);

    // "button", "parentObject", "playpanel", "updatepanel", "serviceBase", "storeAddress", "appId".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    Sequence getData();
    Sequence getIcon(Handle<GameObject> target, std::string address, int index);
    void CheckVersion(const GetData& record);
};
