#include "screens/FileSelector.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/GSetting.h"
#include "core/ObjectPool.h"
#include "core/Ultilities.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Resources.h"
#include "platform/services/StorageRoots.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/FileObject.h"
#include "screens/HomeController.h"
#include "services/SceneWindow.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace fs = std::filesystem;

namespace {

// The parent folder, with its "/"; empty at the top.
std::string ParentOf(const std::string& folder) {
    const std::optional<std::string> parent = Ultilities::GetParentFolder(folder);
    return parent ? FileSelector::AsFolder(*parent) : std::string();
}

// An entry without a name counts as hidden too.
bool Hidden(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return name.empty() || name[0] == '.';
}

} // namespace

void FileSelector::Load(const PrefabNode& node, Resolver& resolver) {
    SettingUI::Load(node, resolver);
    // Roots are brought to the same form as the paths they are later compared with, or the
    // equality and prefix tests would miss.
    for (const std::string& root : node.GetStrings("mainFolder")) mainFolder.push_back(AsFolder(root));
    rowTemplate = resolver.Object(node, "rowTemplate");
}

FileSelector* FileSelector::Open() {
    FileSelector* selector = Instance.get();
    HomeController* home = HomeController::Instance.get();
    if (!selector) {
        GameObject* panel = home ? home->homeTrans.get() : nullptr;
        if (!panel) {
            Debug::LogWarning("FileSelector: the file browser opens only at home");
            return nullptr;
        }
        // Climbs to the topmost parent, so the window is not placed inside the home panel.
        Transform* canvas = &panel->transform();
        while (canvas->parent()) canvas = canvas->parent();
        GameObject* made = SceneWindow::Make("Prefabs/Home/FileSelector", canvas);
        if (!made) return nullptr;
        selector = made->GetComponent<FileSelector>();
        if (!selector) {
            Debug::LogError("FileSelector: the window template has no browser");
            return nullptr;
        }
    }
    // Runs on every opening, also for a window that already exists, so the roots and the listing
    // are fresh each time.
    selector->Init();
    return selector;
}

void FileSelector::Awake() {
    if (!Instance) Instance = this;
    contentParent = UIParts::Find<RectTransform>(*this, "Window/1.Scroll/Viewport/Content");
    title = UIParts::Find<RectTransform>(*this, "Window/1.Scroll/Viewport/Content/Title");
    btnCloseSub = UIParts::Bind(*this, "Window/1.Scroll/Viewport/Content/Title/BtnClose", [this] { BtnClose_Click(); });
    if (GameObject* row = rowTemplate.get()) {
        // The template is a real row inside the window and must not show up among the copies made
        // from it.
        row->SetActive(false);
        if (UISupport* ui = UISupport::Instance.get()) ui->fileObjectPrefab = row;
    }
    SettingWindow();
    if (GameObject* win = window.get()) win->SetActive(false);
}

void FileSelector::OnDestroy() {
    // The list of rows in use belongs to GSetting and outlives this window, so it has to be
    // emptied here.
    RecycleAll();
    if (Instance.get() == this) Instance = nullptr;
}

// "/a/b/../c" and "/a/c/" both become "/a/c/", so equal folders compare equal as text. If no
// absolute path can be formed, the path is normalised as given.
std::string FileSelector::AsFolder(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) absolute = fs::path(path);
    std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

bool FileSelector::IsMp3Name(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A dot in first place is no extension, so ".mp3" fails. The last dot decides: "a.mp3.txt"
    // fails and "a.b.mp3" passes. Mixed case such as "a.Mp3" fails.
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ext = name.substr(dot + 1);
    return ext == "mp3" || ext == "MP3";
}

std::string FileSelector::Remembered() const {
    const PlayerData* data = PlayerData::Instance.get();
    return data ? data->CurrentFolderPath : std::string();
}

void FileSelector::Forget() {
    // LoadFolder counts on Remembered() being empty after this, which it takes as a request for
    // the roots.
    if (PlayerData* data = PlayerData::Instance.get()) data->SetCurrentFolderPath(std::nullopt);
}

bool FileSelector::InsideRoots(const std::string& folder) const {
    const std::string path = AsFolder(folder);
    // The closing "/" makes the prefix test exact: "/music2/" does not start with "/music/". A
    // root counts as inside itself, and with no roots nothing does.
    return std::any_of(mainFolder.begin(), mainFolder.end(), [&](const std::string& root) { return path.starts_with(root); });
}

void FileSelector::Init() {
    gameObject().SetActive(true);
    if (GameObject* row = rowTemplate.get()) {
        if (UISupport* ui = UISupport::Instance.get()) ui->fileObjectPrefab = row;
    }
    const std::vector<std::string> roots = StorageRoots::Get();
    std::string joined;
    for (const std::string& root : roots) joined += (joined.empty() ? "" : "|") + root;
    Debug::Log(joined + " - " + Remembered());
    // The roots must be settled before the remembered folder is checked, as InsideRoots compares
    // against them.
    if (!roots.empty()) {
        mainFolder.clear();
        for (const std::string& root : roots) mainFolder.push_back(AsFolder(Ultilities::ReplaceEncodedSpaces(root)));
    }
    if (Remembered() == "/storage/emulated") Forget();
    const std::string remembered = Remembered();
    std::error_code ec;
    // A folder gone since, or one outside the player's folders (an edited save), starts again
    // at the roots.
    if (!remembered.empty() && (!fs::is_directory(remembered, ec) || !InsideRoots(remembered))) {
        Debug::Log("Step 1");
        Forget();
    } else {
        Debug::Log("Step 1_1");
    }
    try {
        LoadFolder();
    } catch (const std::exception& e) {
        Debug::Log(std::string(e.what()) + " Step 1_2");
        // The remembered folder may be what failed, so the second try starts without it.
        Forget();
        LoadFolder();
    }
    ShowUI();
}

void FileSelector::RecycleAll() {
    for (const Handle<GameObject>& row : GSetting::AllFileObject) {
        // A row destroyed in the meantime is skipped. Clearing the list afterwards keeps a row
        // from being recycled twice.
        if (GameObject* o = row.get()) ObjectPool::Recycle(o);
    }
    GSetting::AllFileObject.clear();
}

void FileSelector::LoadFolder() {
    RecycleAll();
    allFileObjectItems.clear();
    std::string folder = Remembered();
    if (!folder.empty()) {
        const std::string p = AsFolder(folder);
        // At a single root there is nothing above to offer. The folder is forgotten here and
        // stored again a few lines down, so the root is listed without a way up.
        if (mainFolder.size() == 1 && p == mainFolder[0]) {
            Forget();
        } else if (mainFolder.size() > 1) {
            // With several roots, going up past one leads to the list of roots, not to a real
            // folder. If the first root is "/storage/emulated/0/", r is "/storage/emulated/" and
            // the shortened form is "/storage/". Going up from a second root "/storage/card/"
            // gives "/storage/", which matches the shortened form and brings back the list.
            const std::string r = ParentOf(mainFolder[0]);
            Debug::Log(r + " - " + p);
            std::string withoutEmulated = r;
            // 9 is the length of "emulated/".
            if (const std::size_t at = withoutEmulated.find("emulated/"); at != std::string::npos) withoutEmulated.erase(at, 9);
            if (p == r || p == r + "emulated/" || p == withoutEmulated) {
                Forget();
            } else {
                CreateItem(std::string(FileObject::parentName), ParentOf(p), FileObjectType::Folder);
            }
        } else {
            CreateItem(std::string(FileObject::parentName), ParentOf(p), FileObjectType::Folder);
        }
    }
    if (Remembered().empty() && mainFolder.size() == 1) {
        if (PlayerData* data = PlayerData::Instance.get()) data->SetCurrentFolderPath(mainFolder[0]);
    }
    // Read again, because the steps above may have forgotten or replaced the folder.
    folder = Remembered();
    if (folder.empty()) {
        for (std::size_t i = 0; i < mainFolder.size(); ++i) {
            // The number is the root's index, so an unreadable root leaves a gap: without root 0
            // the first row is "Storage 1".
            if (Ultilities::CanReadDirectory(mainFolder[i])) CreateItem("Storage " + std::to_string(i), mainFolder[i], FileObjectType::Folder);
        }
        CreateAllItem();
        return;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        // Still lays out what there is, so the way up stays usable beside the notice.
        CreateAllItem();
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(NoticeMessageId::FAILED_LOAD_FOLDER);
        return;
    }
    try {
        // Opening or walking the folder can throw. ListFolder adds its items after the walk, so a
        // failed walk leaves just the way up, if there was one.
        ListFolder(folder);
    } catch (const std::exception& e) {
        CreateAllItem();
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(std::string(e.what()));
    }
}

void FileSelector::ListFolder(const std::string& folder) {
    // Two lists keep all folders ahead of the files.
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (Hidden(entry.path())) continue;
        std::error_code ec;
        // An entry whose type cannot be read yields false in both tests and is left out without
        // ending the listing.
        if (entry.is_directory(ec)) {
            if (Ultilities::CanReadDirectory(entry.path().string())) folders.push_back(entry.path());
        } else if (entry.is_regular_file(ec) && IsMp3Name(entry.path().filename().string())) {
            files.push_back(entry.path());
        }
    }
    // The file system gives no order of its own; names read best sorted.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : folders) CreateItem(path.filename().string(), AsFolder(path.string()), FileObjectType::Folder);
    for (const fs::path& path : files) {
        const std::string full = path.string();
        // Songs already in the catalogue are not offered again. The full path is compared, so a
        // file of the same name in another folder still appears.
        const bool known = std::any_of(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                       [&](const Song& song) { return song.Path == full; });
        if (!known) CreateItem(path.filename().string(), full, FileObjectType::File);
    }
    CreateAllItem();
}

void FileSelector::CreateItem(const std::string& name, const std::string& path, FileObjectType type) {
    allFileObjectItems.push_back(FileObjectItem{name, path, type});
}

void FileSelector::CreateAllItem() {
    RectTransform* content = contentParent.get();
    if (!content) return;
    // One step per item, one spare step and 300 for the title area: 3 items need 960 and get the
    // full 1378, while 10 items need 2115.
    const float a = (static_cast<float>(allFileObjectItems.size()) + 1.0f) * stepY + 300.0f;
    const float height = std::max(a, viewHeight);
    content->SetSizeDelta({content->sizeDelta().x, height});
    const float titleY = height * 0.5f - titleDistance;
    if (RectTransform* head = title.get()) head->transform().SetLocalPosition({0.0f, titleY, 0.0f});
    // Positions count from the middle, so taller content is lowered by half the excess to start at
    // its top. For 10 items that is -368.5, which puts the top edge at 1057.5 - 368.5 = 689, half
    // the viewport's height.
    content->transform().SetLocalPosition({0.0f, a < viewHeight ? 0.0f : -(a - viewHeight) * 0.5f, 0.0f});
    positionY = 0.0f;
    UISupport* ui = UISupport::Instance.get();
    for (std::size_t d = 0; d < allFileObjectItems.size(); ++d) {
        // With 3 items the title is at 689 - 150 = 539 and the rows at 389, 224 and 59.
        const float y = titleY - stepY * static_cast<float>(d) - startY;
        if (ui) ui->CreateFileObjectItem(allFileObjectItems[d], content->transform(), 0.0f, y, 0.0f, std::to_string(d));
        positionY += stepY;
    }
}
