#include "screens/ScreenComponents.h"

#include "data/LocalizedText.h"
#include "platform/engine/ComponentRegistry.h"
#include "screens/AniFade.h"
#include "screens/ChooseLanguage.h"
#include "screens/Credit.h"
#include "screens/ForceUpdate.h"
#include "screens/HomeController.h"
#include "screens/FlatEffect.h"
#include "screens/NoticeMessage.h"
#include "screens/QuitGame.h"
#include "screens/SetScreenRect.h"
#include "screens/SettingManager.h"
#include "screens/SongObject.h"
#include "screens/StandInPopup.h"
#include "screens/SystemMessage.h"
#include "screens/UISupport.h"

void RegisterScreenComponents(ComponentRegistry& registry) {
    registry.Register<UISupport>("UISupport");
    registry.Register<FlatEffect>("FlatEffect");
    registry.Register<AniFade>("AniFade");
    registry.Register<SetScreenRect>("SetScreenRect");
    registry.Register<NoticeMessage>("NoticeMessage");
    registry.Register<StandInPopup>("StandInPopup");
    registry.Register<SystemMessage>("SystemMessage");
    registry.Register<ForceUpdate>("ForceUpdate");
    registry.Register<Credit>("Credit");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<HomeController>("HomeController");
    registry.Register<SongObject>("SongObject");
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<SettingManager>("SettingManager");
    registry.Register<ChooseLanguage>("ChooseLanguage");
}
