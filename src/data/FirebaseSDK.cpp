/*
 * Keeps one instance across scene loads and passes sign-in changes on to CoreUser, dropping them
 * while no user exists.
 */
#include "data/FirebaseSDK.h"

#include "data/CoreUser.h"
#include "platform/engine/GameObject.h"

void FirebaseSDK::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
}

void FirebaseSDK::OnDestroy() {
    // A destroyed duplicate must not clear the survivor's handle.
    if (instance.get() == this) instance = nullptr;
}

void FirebaseSDK::AuthStateChanged() {
    if (CoreUser* user = CoreUser::instance.get()) user->AuthStateChanged();
}
