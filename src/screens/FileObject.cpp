#include "screens/FileObject.h"

#include "core/SoundKey.h"
#include "data/PlayerData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "screens/FileSelector.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

void FileObject::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    atlas = node.GetString("atlas", atlas);
}

std::string FileObject::Shorten(const std::string& name, std::size_t length) {
    // Count characters, not bytes, so a cut never splits one.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes look like 10xxxxxx; skipping them makes a two-byte "é" count
        // once.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Tested before counting, so with a length of 20 a name of exactly 20 characters is
        // returned whole and one of 21 is cut.
        if (chars == length) return name.substr(0, i) + "...";
        ++chars;
    }
    return name;
}

void FileObject::Init(const FileObjectItem& infor) {
    // The click is bound on first use only, as the same row comes back from the pool with its
    // listener.
    if (!isLoaded) {
        isLoaded = true;
        lbName = UIParts::Find<Text>(*this, "1.lb");
        imgIcon = UIParts::Find<Image>(*this, "0.icon");
        imgBackground = GetComponent<Image>();
        btnSelect = GetComponent<Button>();
        UIParts::OnClick(btnSelect, *this, &FileObject::BtnSelect_Click);
    }
    itemInfor = infor;
    Path = infor.Path;
    // The way up is known by its name alone. A real folder called "..." cannot be mistaken for it,
    // since the listing leaves out names that start with a dot.
    const char* icon = infor.Type == FileObjectType::File ? "icon_cd"
                       : infor.Name == parentName         ? "icon_folder_back"
                                                          : "icon_folder";
    if (Image* image = imgIcon.get()) image->SetSprite(SpriteAtlas::Get(atlas + "/" + icon));
    if (Image* image = imgBackground.get()) image->SetSprite(SpriteAtlas::Get(atlas + "/btn_unlocked"));
    UIParts::SetText(lbName, Shorten(infor.Name, nameLength));
}

void FileObject::BtnSelect_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    FileSelector* selector = FileSelector::Instance.get();
    if (itemInfor.Type == FileObjectType::File) {
        if (selector) {
            selector->selectedSong = itemInfor.Name;
            selector->selectedSongPath = itemInfor.Path;
        }
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_IMPORT_MUSIC), 0.0f);
        return;
    }
    // The path is stored first because LoadFolder takes the folder to list from PlayerData.
    if (PlayerData* data = PlayerData::Instance.get()) data->SetCurrentFolderPath(FileSelector::AsFolder(itemInfor.Path));
    if (selector) selector->LoadFolder();
}
