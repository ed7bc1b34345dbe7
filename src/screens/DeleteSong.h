#pragma once
#include <string>

#include "platform/engine/Handle.h"
#include "screens/PopupUI.h"

class Button;
class Text;

// The delete popup of a song row (test builds): it names the selected song and, on its button,
// removes that row from the catalogue, saves the catalogue and rebuilds the home list. The song's
// files are left where they are (they are named by the song's path, which another row may share).
class DeleteSong : public PopupUI {
public:
    static inline Handle<DeleteSong> instance;

    static constexpr std::size_t nameLength = 50;

    Handle<Text> songName;
    Handle<Button> btnDeleteSong;

    void OnDestroy() override;
    void Init();
    void BtnDeleteSong_Click();

private:
    // The selected row as it was when the popup opened.
    std::string path_;
};
