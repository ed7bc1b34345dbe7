#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "core/Currency.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SequenceHandle.h"
#include "services/SettingUI.h"

class Animator;
class Button;
class Image;
class Text;

// The mystery-box window of the game scene. When a run ends with boxes picked up, the result
// screen opens it first (through the run controller's CheckMisteryReward): it rolls two different
// rewards (gold, diamonds, lives or, during the music event, event notes), each worth a random
// amount per box times the number of boxes, shakes and opens the box and pays both when the
// player opens it (after a rewarded video, as configured); a second video pays them once more.
// Closing before the box is opened forfeits the boxes. Every way out hands control back to the
// result screen, which then runs its achievement update and star animation.
//
// Each opening pays at most once per step: the open pays only while the rewards are rolled and
// unpaid, the double only once after that, and every credit carries a claim key made of the
// opening's serial (kept in the preference store, so a restart never reuses one), the step and
// the reward's slot.
class MisteryBoxReward : public SettingUI {
public:
    static inline Handle<MisteryBoxReward> Instance;

    Handle<Text> lbDescription1;
    Handle<Text> lbDescription2;
    Handle<GameObject> tranBoxNumber;
    Handle<Text> lbBoxNumber;
    Handle<Animator> boxAnimator;
    Handle<Button> btnOpenNow;
    Handle<Button> btnOpenNowAds;
    Handle<Button> btnDoubleReward;
    Handle<GameObject> objEarn;
    Currency earnType1 = Currency::NONE;
    int earnValue1 = 0;
    Currency earnType2 = Currency::NONE;
    int earnValue2 = 0;
    Handle<Button> btnCloseSub;
    // 0 when opened, 1 once the rewards are rolled, 2 once claimed.
    int step = 0;
    // A rewarded video was watched in this window (set by the video payouts).
    bool isRewardMisteryBoxAds = false;
    // Start and end of the last icon flight, in effect-layer coordinates.
    glm::vec3 sourcePos{0.0f};
    glm::vec3 targetPos{0.0f};
    // Both rewards have been paid.
    bool isClaimFinish = false;

    // "lbDescription1", "lbDescription2", "tranBoxNumber", "boxAnimator", "btnOpenNow",
    // "btnOpenNowAds", "btnDoubleReward", "objEarn", "btnCloseSub" and the window settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void OnDestroy() override;

    // Opens the window on the run controller's boxes (dropped at once when the result screen is
    // not showing).
    void Init();
    // The opening video was watched (or opening needs none): both rewards are paid.
    void OnMisteryOpenAdsDone();
    // The doubling video was watched: both rewards are paid once more, then announced.
    void OnMisteryX2AdsDone();
    // The reward popup of the double closed: back to the result screen.
    void FinishDoubleReward();

    void BtnOpenNow_Click();
    void BtnOpenNowAds_Click();
    void BtnDoubleReward_Click();
    void BtnCloseSub_Click();

    void CalculateReward();
    // A random amount for one box: from the currency's minimum up to, not including, its maximum.
    static int GetValueByCurrency(Currency currency);
    // The currency's chance in percent; 100 for a currency without one.
    static int GetRateByCurrency(Currency currency);
    // The second draw between two candidates: the whole percent that picks a; 0 when both are 0.
    static int SecondThreshold(Currency a, Currency b);
    static void SetIcon(Image* image, Currency currency);
    // Flies the reward's icons from its slot to its bar in the header.
    void ShowEarn(Currency currency);
    // Pays one reward; the claim key makes it once only.
    void SetEarn(Currency currency, int amount, const std::string& claimKey);
    void ShowSecondStep();
    void ShowButtonByStep();

    // The rewards were paid a second time.
    bool isDoubled() const { return isDoubled_; }
    // The window has handed back to the result screen (or is on its way out).
    bool isHandedBack() const { return handedBack_; }
    // The claim key of one reward slot (0 or 1) at a step ("open" or "x2") of this opening.
    std::string ClaimKey(const char* what, int slot) const;

private:
    Sequence _ShowFirstStep();
    Sequence ShowEarn();
    Sequence _OpenNow();
    Sequence _ShowSecondStep();
    Sequence DelayClose();
    int BoxCount() const;
    void DropBoxes();
    void HandBack();
    void SetCaption(Button* button, const std::string& key);
    void FillSlot(const char* slot, Currency currency, int amount);
    Image* SlotIcon(Currency currency) const;
    enum class BoxEvent { Prompt, Preview, Open, Double };
    void SendAnalytics(BoxEvent event);

    bool isDoubled_ = false;
    bool isPreviewed_ = false;
    bool handedBack_ = false;
    int boxCount_ = 0;
    std::string openingKey_;
    SequenceHandle opening_;
};
