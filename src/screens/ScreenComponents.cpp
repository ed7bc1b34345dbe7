/*
 * Ties each component type to the string that scenes and templates use for it, then installs the
 * window links, so one call sets up both.
 */
#include "screens/ScreenComponents.h"

#include "data/LocalizedText.h"
#include "platform/engine/ComponentRegistry.h"
#include "services/AniFade.h"
#include "screens/ChooseLanguage.h"
#include "screens/Credit.h"
#include "screens/DeleteSong.h"
#include "screens/DontDestroy.h"
#include "screens/FileObject.h"
#include "screens/FileSelector.h"
#include "screens/ForceUpdate.h"
#include "screens/HomeController.h"
#include "screens/ImportMusic.h"
#include "screens/FPSDisplay.h"
#include "services/FlatEffect.h"
#include "screens/NoticeMessage.h"
#include "screens/QuitGame.h"
#include "screens/ResourceAtlas.h"
#include "screens/ScreenLinks.h"
#include "screens/ScreenShot.h"
#include "screens/SetScreenRect.h"
#include "screens/SettingManager.h"
#include "screens/ShowData.h"
#include "screens/SongObject.h"
#include "screens/SystemMessage.h"
#include "services/UISupport.h"

// The strings are a contract with the scene and template data: a class can be renamed freely in
// C++, but changing its string here needs the same change in that data. A new screen component
// needs its include and a line here before a scene can name it. Some types come from the services
// and data folders and are registered here all the same.
void RegisterScreenComponents(ComponentRegistry& registry) {
    registry.Register<UISupport>("UISupport");
    registry.Register<FlatEffect>("FlatEffect");
    registry.Register<AniFade>("AniFade");
    registry.Register<SetScreenRect>("SetScreenRect");
    registry.Register<NoticeMessage>("NoticeMessage");
    registry.Register<SystemMessage>("SystemMessage");
    registry.Register<ForceUpdate>("ForceUpdate");
    registry.Register<Credit>("Credit");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<HomeController>("HomeController");
    registry.Register<SongObject>("SongObject");
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<SettingManager>("SettingManager");
    registry.Register<ChooseLanguage>("ChooseLanguage");
    registry.Register<FileSelector>("FileSelector");
    registry.Register<FileObject>("FileObject");
    registry.Register<ImportMusic>("ImportMusic");
    registry.Register<DeleteSong>("DeleteSong");
    registry.Register<ScreenShot>("ScreenShot");
    registry.Register<ShowData>("ShowData");
    registry.Register<ResourceAtlas>("ResourceAtlas");
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<FPSDisplay>("FPSDisplay");
    // Kept in this function so that a caller cannot register the types and forget the links that
    // open them.
    RegisterScreenLinks();
}
