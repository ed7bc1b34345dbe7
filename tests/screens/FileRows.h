#pragma once
// The file browser's rows as tests tap them.
#include <string>

#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

namespace screentest {

// Taps the browser's row showing that name and lets the browser answer; false when no row shows it.
inline bool TapFileRow(TestDriver& driver, const std::string& name) {
    for (const auto& handle : GSetting::AllFileObject) {
        GameObject* row = handle.get();
        const Text* label = row ? row->transform().Find("1.lb")->gameObject().GetComponent<Text>() : nullptr;
        if (label && label->text() == name) {
            const bool tapped = driver.Tap(row->transform().path());
            driver.Seconds(0.5);
            return tapped;
        }
    }
    return false;
}

} // namespace screentest
