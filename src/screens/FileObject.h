#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screens/FileObjectItem.h"

class Button;
class Image;
class Text;

// One pooled row of the music-file browser: an icon (a disc for an MP3, a folder, the way back up)
// and the entry's name on a button. Tapping a folder enters it; tapping an MP3 opens the import
// popup for it. The screen service hands rows out from its row template (CreateFileObjectItem).
class FileObject : public Component {
public:
    std::string Path;
    Handle<Text> lbName;
    Handle<Image> imgIcon;
    Handle<Image> imgBackground;
    Handle<Button> btnSelect;
    bool isLoaded = false;
    bool isDirectory = true;
    FileObjectItem itemInfor;
    // The atlas the row's pictures come from (its template's).
    std::string atlas = "files";

    static constexpr std::size_t nameLength = 20;
    static constexpr std::string_view parentName = "...";

    void Init(const FileObjectItem& infor);
    void BtnSelect_Click();

    // "atlas".
    void Load(const PrefabNode& node, Resolver& resolver) override;

    // A name cut to its first `length` characters (UTF-8 aware) + "..." when it is longer.
    static std::string Shorten(const std::string& name, std::size_t length);
};
