#pragma once
#include <string>

#include "platform/engine/Handle.h"
#include "services/PopupUI.h"

class Button;
class Text;

// The delete popup of a song row (test builds): it names the selected song and, on its button,
// removes that row and the level-numbered files of the row ("Songs/<Level>.mp3" and
// "Songs/<Level>.rthm"), saves the catalogue and rebuilds the home list. Files named by the song's
// path stay (another row may share the path).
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
