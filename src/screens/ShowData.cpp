/*
 * Fetches a JSON list of apps, makes a button for each other app and compares the running version
 * with the one listed for this app. Start reads the version and launches getData, which tries the
 * service a limited number of times and gives the first readable answer to Fill. Fill makes the
 * buttons, starts the icon downloads and ends with CheckVersion, which chooses between the play
 * and update panels. Each icon loads in its own sequence, so a slow one does not hold up the
 * others.
 */
#include "screens/ShowData.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/net/WebClient.h"
#include "platform/render/Texture.h"
#include "platform/services/SystemLinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

std::string StringField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    // A missing key or a value of another type gives an empty string, where a plain get would
    // throw on a number or null.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::optional<GetData> GetData::Parse(const std::string& text) {
    // The false argument turns exceptions off: malformed text gives a discarded value, which is
    // not an object and so yields no record.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    GetData record;
    if (const auto it = root.find("error"); it != root.end() && it->is_number_integer()) record.error = it->get<int>();
    record.message = StringField(root, "message");
    // An answer without a "data" list still gives a record, only an empty one, and getData accepts
    // it without another try.
    if (const auto list = root.find("data"); list != root.end() && list->is_array()) {
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object()) continue;
            // The strings go in by position, so their order must follow Result's declaration.
            record.data.push_back(Result{StringField(entry, "appName"), StringField(entry, "appIcon"), StringField(entry, "appUrl"),
                                         StringField(entry, "currantAppVersion"), StringField(entry, "stableAppVersion")});
        }
    }
    return record;
}

void ShowData::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    button = resolver.Object(node, "button");
    parentObject = resolver.Object(node, "parentObject");
    playpanel = resolver.Object(node, "playpanel");
    updatepanel = resolver.Object(node, "updatepanel");
    // Without "serviceBase" in the node, jsonURL keeps the value it had.
    if (node.Has("serviceBase")) jsonURL = node.GetString("serviceBase") + std::string(servicePath);
    storeAddress = node.GetString("storeAddress", storeAddress);
    appId = node.GetString("appId", appId);
}

float ShowData::ReadVersion(const std::string& text) {
    float value = 0.0f;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ') ++begin;
    // from_chars does not skip blanks, hence the loop above, and it stops at the first character
    // that does not fit: "2.5.1" reads as 2.5, while "" and "v2" read as 0.
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0f;
}

void ShowData::Start() {
    name = "Songroad";
    Curversion = HomeController::ApplicationVersion();
    CurVer = ReadVersion(Curversion);
    // Started last because Fill and CheckVersion rely on name and CurVer.
    StartSequence(getData());
}

Sequence ShowData::getData() {
    WebClient* client = WebClient::Current();
    // With no client or no usable address, the sequence ends without using up an attempt.
    if (!client || !SystemLinks::IsWebAddress(jsonURL)) {
        Debug::LogWarning("ShowData: no more-apps service at \"" + jsonURL + "\"");
        co_return;
    }
    while (attempts < maxAttempts) {
        ++attempts;
        std::unique_ptr<WebRequest> request = client->Get(jsonURL);
        co_await *request;
        if (!request->failed()) {
            const std::optional<GetData> record = GetData::Parse(request->body());
            // An answer that arrives but cannot be parsed counts as a failed try, just like a
            // failed request.
            if (record) {
                Fill(*record);
                co_return;
            }
        }
        Debug::Log("Wrong");
        // No wait follows the last try: a limit of 3 would mean two waits.
        if (attempts < maxAttempts) co_await WaitForSeconds(retryDelay);
    }
    Debug::LogWarning("ShowData: the more-apps service did not answer; given up");
}

void ShowData::Fill(const GetData& record) {
    GameObject* templ = button.get();
    GameObject* parent = parentObject.get();
    int index = 0;
    for (const Result& entry : record.data) {
        // The test sits inside the loop, so a missing template or parent leaves the list empty but
        // CheckVersion still runs.
        if (entry.appName == name || !templ || !parent) continue;
        GameObject& copy = Instantiate(*templ, &parent->transform());
        // Switched on explicitly, so the template itself can stay hidden in the scene.
        copy.SetActive(true);
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        if (Text* label = copy.GetComponentInChildren<Text>(true)) label->SetText(entry.appName);
        const std::string url = entry.appUrl;
        // The address is captured by value because the record is gone by the time the button is
        // tapped.
        if (Button* tap = copy.GetComponent<Button>()) tap->onClick.AddListener(*this, [this, url] { Moreappbtn(url); });
        btns = &copy;
        // The index counts buttons made, not entries read: for A, this app and B, the icons of A
        // and B get 0 and 1.
        if (SystemLinks::IsWebAddress(entry.appIcon)) StartSequence(getIcon(Handle<GameObject>(&copy), entry.appIcon, index));
        ++index;
    }
    CheckVersion(record);
}

Sequence ShowData::getIcon(Handle<GameObject> target, std::string address, int index) {
    WebClient* client = WebClient::Current();
    if (!client) co_return;
    std::unique_ptr<WebRequest> request = client->Get(address);
    co_await *request;
    // The button may have been destroyed during the download, so the handle is read only after the
    // wait.
    GameObject* live = target.get();
    if (!live || request->failed()) co_return;
    // The icon is decoded from the downloaded bytes.
    const std::string iconName = "moreapps_icon_" + std::to_string(index);
    std::string error;
    std::shared_ptr<Texture> picture = Texture::FromBytes(request->body(), iconName, error);
    if (picture) {
        picture->name = iconName;
    } else {
        Debug::LogError("Texture: " + error);
    }
    // When decoding fails, the copy keeps the picture it took from the template.
    if (RawImage* image = live->GetComponentInChildren<RawImage>(true); image && picture) image->SetTexture(std::move(picture));
}

void ShowData::CheckVersion(const GetData& record) {
    for (const Result& entry : record.data) {
        if (entry.appName != name) continue;
        ApiAppVer = ReadVersion(entry.currantAppVersion);
        // Equal versions count as up to date: 1.3 against 1.2 shows the update panel, 1.2 against
        // 1.2 the play panel. If this app is not in the list, both panels stay as they were.
        const bool newer = ApiAppVer > CurVer;
        if (GameObject* play = playpanel.get()) play->SetActive(!newer);
        if (GameObject* update = updatepanel.get()) update->SetActive(newer);
    }
}

void ShowData::updatebtn() { SystemLinks::OpenAddress(storeAddress + appId); }

void ShowData::exitbtn() { Application::Quit(); }

void ShowData::Moreappbtn(const std::string& url) { SystemLinks::OpenAddress(url); }

void ShowData::closebtn() {
    // The home scene of this game is "1.Home".
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_HOME));
}
