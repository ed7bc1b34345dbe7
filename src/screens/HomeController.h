#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class PrefabNode;
class Resolver;

// Stand-in for the home screen "1.Home", until it is built: the smallest scene that lets a player
// or a test choose a song and start it through the screen service. On arrival it counts the day's
// home visit, takes the loading screen away and lists the songs that can be played now (unlocked,
// or free); a row's press is PlaySong. No song list look, prices, popups, daily gift or challenge.
class HomeController : public Component {
public:
    static inline Handle<HomeController> Instance;

    // Scene settings: the list the rows go into and the row copied for each song (a Button with
    // a child "Label" text).
    Handle<GameObject> songList;
    Handle<GameObject> songRow;

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds the song rows again (the catalogue may have changed).
    void LoadSong(bool isFirst);
    // Selects the song and starts it through the screen service; a locked song that is not free
    // does not start (false).
    bool PlaySong(const std::string& path);
    // Whether the home screen lists the song (unlocked, or free to play).
    static bool IsPlayable(const std::string& path);
};
