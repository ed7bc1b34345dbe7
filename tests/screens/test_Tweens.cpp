/*
 * Runs the UI service's tweens, shakes, small helpers and file copy through the frame driver and
 * checks what they leave on Text, Image and Transform components. Timed work goes on over later
 * frames, so a test steps the driver with Frames or Seconds before it reads a result, while a
 * tween of zero time is read with no step between. The copy test reads its outcome from the target
 * file and, for failures, from the debug log lines gathered by a scope object.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "ScreenTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FlatEffect.h"

namespace {

using screentest::ScreenTest;
namespace fs = std::filesystem;

// Every line the debug log takes while it lives.
struct LogLines {
    // Capture gets this object back through the user pointer, so the object must stay at one
    // address until its destructor takes the listener off.
    LogLines() { Debug::SetListener(&Capture, this); }
    ~LogLines() { Debug::SetListener(nullptr, nullptr); }
    static void Capture(Debug::Level, std::string_view message, void* user) {
        static_cast<LogLines*>(user)->lines.emplace_back(message);
    }
    bool Has(std::string_view part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

GameObject& Label(UISupport& ui) {
    GameObject& o = GameObject::Create("Label", &ui.transform());
    o.AddComponent<Text>().SetText("x");
    o.AddComponent<Image>();
    return o;
}

TEST_F(ScreenTest, ATweenOutlivesTheWindowThatAskedForItAndZeroTimeSetsAtOnce) {
    GameObject& o = Label(*ui);
    Text& text = *o.GetComponent<Text>();
    ui->ChangeTextSize(text, 20, 30, 0.5f);
    std::vector<int> sizes;
    // The size is read before the frame advances, so sizes.front() is the value right after the
    // call. The 40 frames have to span more than the 0.5 s tween for the last check to hold.
    for (int k = 0; k < 40; ++k) {
        sizes.push_back(text.fontSize());
        driver->Frames(1);
    }
    EXPECT_EQ(sizes.front(), 20);
    EXPECT_EQ(text.fontSize(), 30);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));

    ui->Move(o.transform(), {0, 0, 0}, {10, 20, 0}, 0.0f);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(10, 20, 0)) << "no frame waited";
    ui->Scale(o.transform(), 1.0f, 2.0f, 0.0f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
    ui->Fade(*o.GetComponent<Image>(), 1.0f, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(o.GetComponent<Image>()->alpha(), 0.25f);
    ui->FadeText(text, 1.0f, 0.5f, 0.2f);
    ui->MoveToPos(o.transform(), {5, 5, 0}, 0.2f);
    ui->Rotate(o.transform(), {0, 0, 0}, {0, 0, 90}, 0.2f);
    driver->Seconds(0.3);
    EXPECT_FLOAT_EQ(text.alpha(), 0.5f);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(5, 5, 0));
    EXPECT_NEAR(o.transform().eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(ScreenTest, OverlappingShakesEndOnTheRestPose) {
    GameObject& o = Label(*ui);
    o.transform().SetLocalEulerAngles({0, 0, 30});
    // Taken after the 30 degree turn, so a shake that ended on the identity rotation would fail.
    const glm::quat rest = o.transform().localRotation();
    ui->Shake(o.transform(), 0.5f);
    driver->Frames(5);
    ui->Shake(o.transform(), 0.3f);
    driver->Frames(3);
    // The effect layer's shake outlasts the service's and still ends at rest.
    FlatEffect::Instance->Shake(o.transform(), 0.6f);
    driver->Seconds(1.0);
    // The dot of two unit quaternions is the cosine of half the angle between them. A tilt of 1
    // degree gives cos(0.5) = 0.99996, which already misses the 1e-5 tolerance.
    EXPECT_NEAR(glm::dot(o.transform().localRotation(), rest), 1.0f, 1e-5f) << "back at 30 degrees, not tilted";
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(ScreenTest, TheSmallUtilities) {
    EXPECT_EQ(UISupport::GetLanguage(0), "English");
    EXPECT_EQ(UISupport::GetLanguage(15), "English");
    EXPECT_EQ(UISupport::GetLanguage(1), "Español");
    EXPECT_EQ(UISupport::GetLanguage(5), "Pусский");
    EXPECT_EQ(UISupport::GetLanguage(14), "Türk");
    for (int k = 0; k < 200; ++k) {
        EXPECT_FALSE(UISupport::RandomByPercent(0));
        EXPECT_TRUE(UISupport::RandomByPercent(100));
        const float f = UISupport::FloadRandom(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    // 51 / 255 is 0.2, and the comparison is exact, so the channels must come out as the nearest
    // float.
    EXPECT_EQ(UISupport::GetRGBColor(255, 0, 51, 255), glm::vec4(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(UISupport::GetPersistentPath(), driver->dataDir() + "/");
}

TEST_F(ScreenTest, CopyFileCopiesAndAFullDiskIsToldByItsErrorCode) {
    const fs::path source = fs::path(driver->dataDir()) / "in.txt";
    std::ofstream(source) << "chart bytes";
    const fs::path target = fs::path(driver->dataDir()) / "copy.dat";
    // The old content has 24 characters against 11 in the source, so a copy that did not truncate
    // the target would leave a tail.
    std::ofstream(target) << "older and longer content";
    LogLines log;
    ui->CopyFile("file://" + source.string(), target.string());
    driver->Frames(2);
    const std::string copied = enginetest::ReadFile(target);
    EXPECT_EQ(copied, "chart bytes");
    EXPECT_TRUE(log.Has("Copy file from file://"));

    // On Linux a write to this device fails with the disk-full error; where it does not exist the
    // step is skipped.
    if (fs::exists("/dev/full")) {
        ui->CopyFile(source.string(), "/dev/full");
        driver->Frames(2);
        EXPECT_TRUE(log.Has("the disk is full"));
    }
    ui->CopyFile((fs::path(driver->dataDir()) / "missing").string(), target.string());
    driver->Frames(2);
    EXPECT_TRUE(log.Has("cannot open"));
}

} // namespace
