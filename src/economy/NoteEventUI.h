#pragma once
#include <array>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/Currency.h"
#include "data/MusicEvent.h"
#include "platform/engine/Handle.h"
#include "services/PopupUI.h"

class Button;
class Image;
class LocalizedText;
class Text;

// The music event's window: the notes collected against the three reward steps, the bar that fills
// up to them, the time left, the event song, and the claim of every step reached and not yet paid.
// Opened by name ("NoteEventUI") from the home screen's event button, the song list's banner row,
// an event song's unlock button and the popup after a try-play of the event song. Each step pays
// once: its rewards go through the player data's one credit with a claim key of the event and step,
// and the third step's song is unlocked through the player data and announced by UnlockEventSong.
class NoteEventUI : public PopupUI {
public:
    static inline Handle<NoteEventUI> instance;

    Handle<Image> sprFill;
    Handle<Button> btnClaim, btnDoubleRewards, btnCloseSub;
    Handle<Text> lbStatus, txtRemainTime, txtSongName, txtSongName1, txtSongAuthor;
    Handle<GameObject> objCongratulation;
    Handle<LocalizedText> objDescription;
    std::array<Handle<GameObject>, 3> rewards;

    std::array<MusicEvent::Step, 3> data{};
    std::array<int, 3> notes{};
    int currNote = 0;
    int lastEarn = 0;
    int currEarn = 0;
    float earnPercent = 0.0f;
    bool isEarn = false;
    glm::vec4 activeColor{1.0f};
    glm::vec4 deactiveColor{1.0f};
    glm::vec3 targetPos{0.0f};

    void Init();
    void BtnClaim_Click();
    // Pays one reward: a balance through the credit (its icon flies from source to the header), or
    // the event song. Anything else pays nothing.
    void Reward(Currency currency, const std::string& value, glm::vec3 source, const std::string& claimKey);
    void BtnCloseSub_Click();
    void BtnDoubleRewards_Click();
    // The double-reward video's payout: the claim again, which finds nothing left to pay.
    void OnAdsDone();
    void RunAnimation();
    Sequence fillAnimation(float start, float end, float timer);
    Sequence AutoClose();

    void OnDestroy() override;

    // A step's gift part ("Border", "Highlight", "Finish", "Box") or its "Pin"; nullptr when absent.
    GameObject* GiftPart(int step, const char* part) const;

private:
    void Claim(bool announce);
    void SetClaimColor(const glm::vec4& color);
    Sequence _RunAnimation();
    void ShowPins(float fill);

    SequenceHandle animation_;
};
