#include "screens/ScreenComponents.h"

#include "data/LocalizedText.h"
#include "platform/engine/ComponentRegistry.h"
#include "screens/AniFade.h"
#include "screens/FlatEffect.h"
#include "screens/NoticeMessage.h"
#include "screens/SetScreenRect.h"
#include "screens/StandInPopup.h"
#include "screens/UISupport.h"

void RegisterScreenComponents(ComponentRegistry& registry) {
    registry.Register<UISupport>("UISupport");
    registry.Register<FlatEffect>("FlatEffect");
    registry.Register<AniFade>("AniFade");
    registry.Register<SetScreenRect>("SetScreenRect");
    registry.Register<NoticeMessage>("NoticeMessage");
    registry.Register<StandInPopup>("StandInPopup");
    registry.Register<LocalizedText>("LocalizedText");
}
