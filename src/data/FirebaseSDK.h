#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The online sign-in service's starter. Nothing is connected, so its status stays INIT for the
// whole run. Made in the start-up scene and kept; a second copy removes its own object.
class FirebaseSDK : public Component {
public:
    enum class FirebaseStatus { INIT = 0, READY = 1, FAILED = 2 };

    static inline Handle<FirebaseSDK> instance;
    static inline FirebaseStatus firebaseStatus = FirebaseStatus::INIT;

    void Awake() override;
    void OnDestroy() override;

    void InitializeFirebase() {}
    // Forwarded to the online user.
    void AuthStateChanged();
};
