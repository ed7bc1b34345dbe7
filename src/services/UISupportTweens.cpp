// The screen service's tweens and small utilities.
#include "services/UISupport.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "core/ObjectPool.h"
#include "data/AchievementData.h"
#include "data/LanguageChoice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "services/ShakeSet.h"
#include "services/WindowLinks.h"

namespace {

// A file-browser row spans the screen but for a margin (the 1080 reference before start-up sets
// the metrics).
float RowWidth() { return (GSetting::ScreenWidth > 0.0f ? GSetting::ScreenWidth : 1080.0f) - 50.0f; }

// A transform's object stands for its life (transforms are not engine objects).
std::function<bool(float)> OnTransform(Transform& target, std::function<void(Transform&, float)> set) {
    // The tween can outlive the object it moves, so the step holds a handle and never a reference
    // to the transform. The handle is asked again on each step, and once the object is gone the
    // step answers false without calling set.
    Handle<GameObject> object(&target.gameObject());
    return [object, set](float t) {
        GameObject* live = object.get();
        if (!live) return false;
        set(live->transform(), t);
        return true;
    };
}

// Returns b itself from t = 1 on, because a + (b - a) in floats can miss b by a rounding error and
// leave the target just short of its end. From 0 to 90, t = 0.5 gives 45. A t below 0 is not
// clamped.
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }

} // namespace

void UISupport::MoveToPos(Transform& target, glm::vec3 position, float timer) {
    StartSequence(Tween::LocalPositionTo(target, position, timer));
}

void UISupport::Move(Transform& target, glm::vec3 from, glm::vec3 to, float timer) {
    StartSequence(Tween::LocalPosition(target, from, to, timer));
}

// Goes through Move, so source and destination are local positions and not anchored ones.
void UISupport::MoveRectAnimation(Transform& target, glm::vec3 source, glm::vec3 destination, float timer) {
    Move(target, source, destination, timer);
}

void UISupport::Scale(Transform& target, float scaleFrom, float scaleTo, float timer) {
    StartSequence(Tween::Scale(target, scaleFrom, scaleTo, timer));
}

void UISupport::Fade(Image& image, float alphaFrom, float alphaTo, float timer) {
    StartSequence(Tween::Alpha(image, alphaFrom, alphaTo, timer));
}

void UISupport::FadeText(Text& text, float alphaFrom, float alphaTo, float timer) {
    StartSequence(Tween::Alpha(text, alphaFrom, alphaTo, timer));
}

// Each Euler angle is interpolated as a plain number, not along the shorter arc: from 350 to 10
// the midpoint is 350 + (10 - 350) * 0.5 = 180, so the target turns back through 340 degrees. For
// a short turn across zero pass 350 and 370.
void UISupport::Rotate(Transform& target, glm::vec3 from, glm::vec3 to, float timer) {
    StartSequence(Tween::Run(timer, OnTransform(target, [from, to](Transform& t, float k) { t.SetEulerAngles(Lerp(from, to, k)); })));
}

void UISupport::ChangeTextSize(Text& text, int startSize, int endSize, float timer) {
    StartSequence(Tween::FontSize(text, startSize, endSize, timer));
}

void UISupport::Shake(Transform& target, float timer) { ShakeSet::Start(*this, target, timer); }

void UISupport::ScaleAnimation(Transform& target, float startScale, float endScale, float timer) {
    (void)target;
    (void)startScale;
    (void)endScale;
    (void)timer;
}

// All four arguments run from 0 to 255, alpha too: an alpha of 255 gives 1.0, while an alpha of 1
// gives 1/255, almost invisible. Nothing is clamped.
glm::vec4 UISupport::GetRGBColor(float r, float g, float b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// The comparison is strict, so a draw of 0 does not succeed at 0 percent.
bool UISupport::RandomByPercent(int percent) { return Random::Range(0, 100) < percent; }

// The limits are scaled by 100 for the draw and the result is scaled back: 0.5 to 1.5 draws
// between 50 and 150. Dividing by a float keeps the fraction.
float UISupport::FloadRandom(float min, float max) { return Random::Range(min * 100.0f, max * 100.0f) / 100.0f; }

// Ends with a slash, so callers append a bare file name, as _ShareScreenShot does.
std::string UISupport::GetPersistentPath() { return Application::persistentDataPath() + "/"; }

// The packaged assets: a folder beside the game on the desktop.
std::string UISupport::GetStreamingPath() { return Application::assetsPath() + "/"; }

std::string UISupport::GetLanguage(int language) { return LanguageChoice::LanguageName(language); }

// Returns before the copy is made. The outcome comes later through WindowLinks, as CopyDone or
// CopyFailed with desPath.
void UISupport::CopyFile(const std::string& sourcePath, const std::string& desPath) {
    StartSequence(_CopyFile(sourcePath, desPath));
}

// The paths are taken by value because the coroutine resumes after CopyFile has returned;
// references could then point to strings that no longer exist.
Sequence UISupport::_CopyFile(std::string sourcePath, std::string desPath) {
    Debug::Log(sourcePath);
    // The import reads files of this device only, straight from the disk (never through the
    // web client), a frame later as a request would answer.
    co_await NextFrame();
    std::string source = sourcePath;
    if (source.starts_with("file://")) source = source.substr(7);
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open()) {
        Debug::LogError("CopyFile: cannot open " + sourcePath);
        WindowLinks::Call(WindowLinks::CopyFailed, desPath);
        co_return;
    }
    // The whole source is in memory before the destination is opened and truncated, so copying a
    // file onto itself does not empty it first. The extra parentheses keep the line from being
    // parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogError("CopyFile: cannot read " + sourcePath);
        WindowLinks::Call(WindowLinks::CopyFailed, desPath);
        co_return;
    }
    Debug::Log("Copy file from " + sourcePath + " to " + desPath);
    // Cleared so that the message below cannot report an error left over from an earlier call.
    errno = 0;
    std::ofstream out(desPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a full disk may show only then, so the stream is tested
    // after it. A failed open or write also leaves the stream failed, so one test covers all
    // three.
    out.close();
    if (!out) {
        // Saved first, since building the message and logging it may change errno.
        const int error = errno;
        Debug::LogError("CopyFile: cannot write " + desPath + (error == ENOSPC ? ": the disk is full" : ": " + std::string(std::strerror(error))));
        WindowLinks::Call(WindowLinks::CopyFailed, desPath);
        co_return;
    }
    WindowLinks::Call(WindowLinks::CopyDone, desPath);
}

void UISupport::PrepareShowFileSelector(float waitTime) { StartSequence(_PrepareShowFileSelector(waitTime)); }

Sequence UISupport::_PrepareShowFileSelector(float waitTime) {
    co_await WaitForSeconds(waitTime);
    // A desktop asks no storage permission: the player's own folders are open to the game.
    WindowLinks::Call(WindowLinks::OpenFileSelector);
}

void UISupport::CreateFileObjectItem(const FileObjectItem& item, Transform& parent, float x, float y, float z, const std::string& name) {
    GameObject* prefab = fileObjectPrefab.get();
    if (!prefab) {
        Debug::LogError("CreateFileObjectItem: no row template");
        return;
    }
    GameObject* row = ObjectPool::Spawn(prefab, &parent);
    // The false is the answer when no file browser has registered its check, so an object is
    // filled in as a row only after a positive answer.
    if (!row || !WindowLinks::Ask(WindowLinks::IsFileRow, false, *row)) return;
    // A pooled object may still carry the name, place and scale of its last use, so all three are
    // set again.
    row->SetName(name);
    row->transform().SetLocalPosition({x, y, z});
    row->transform().SetLocalScale(glm::vec3(1.0f));
    // On a screen 1080 wide the row becomes 1080 - 50 = 1030 wide.
    RectTransform::Of(*row).SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, RowWidth());
    WindowLinks::Call(WindowLinks::InitFileRow, *row, item);
    GSetting::AllFileObject.emplace_back(row);
}

void UISupport::ShareScreenShot() { StartSequence(_ShareScreenShot()); }

Sequence UISupport::_ShareScreenShot() {
    co_await NextFrame();
    // The capture waits for the end of the frame so that the picture is taken from a finished one.
    co_await WaitForEndOfFrame();
    ScreenCapture::CaptureScreenshot("screenshot.png");
    co_await WaitForSecondsRealtime(0.3f);
    // The share sheet: a desktop has none, so the picture stays in the data folder.
    Debug::Log("Share your new score: Can you beat my score? " + GetPersistentPath() + "screenshot.png");
    co_await WaitForSecondsRealtime(1.0f);
}

void UISupport::OnShareScreenDone() {
    AchievementData::Add(AchievementType::SHARE_SONG);
}
