#pragma once
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "screens/FileObjectItem.h"
#include "services/SettingUI.h"

class Button;
class GameObject;
class RectTransform;

// The music-file browser of test builds (the settings page's developer button opens it): a full
// window listing the folders and MP3 files of the folder last browsed, or the storage roots, as
// pooled rows in a scroll view. Entering a folder lists it; picking an MP3 opens the import popup.
// Only folders under the storage roots are listed (on the desktop: the home folder). Made from
// its template over the home scene the first time it opens (Open), and reused while the home
// scene stays.
class FileSelector : public SettingUI {
public:
    static inline Handle<FileSelector> Instance;

    static constexpr float startY = 150.0f;
    static constexpr float stepY = 165.0f;
    static constexpr float titleDistance = 150.0f;
    // The viewport's height: shorter content stands at its top.
    static constexpr float viewHeight = 1378.0f;

    Handle<RectTransform> contentParent;
    Handle<RectTransform> title;
    Handle<Button> btnCloseSub;
    // The storage roots, each an absolute folder path ending in "/".
    std::vector<std::string> mainFolder;
    float positionY = 0.0f;
    std::vector<FileObjectItem> allFileObjectItems;
    std::string lastFolder;
    std::string selectedSong;
    std::string selectedSongPath;
    // The row template the screen service hands rows out from (a part of this window's template).
    Handle<GameObject> rowTemplate;

    // The window (made when missing, over the home scene) opened with Init; nullptr outside the
    // home scene or when its template is missing.
    static FileSelector* Open();

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void LoadFolder();
    void CreateItem(const std::string& name, const std::string& path, FileObjectType type);
    void CreateAllItem();
    // Every row handed out goes back to the pool and the list is emptied.
    static void RecycleAll();

    // An absolute, normalised folder path ending in "/"; empty for an empty path.
    static std::string AsFolder(const std::string& path);
    // Whether a file name ends in ".mp3" or ".MP3".
    static bool IsMp3Name(const std::string& name);

    // SettingUI's settings and "mainFolder" (the roots when the platform gives none), "rowTemplate".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    // The remembered folder, forgotten (saved) when asked.
    std::string Remembered() const;
    void Forget();
    bool InsideRoots(const std::string& folder) const;
    void ListFolder(const std::string& folder);
};
