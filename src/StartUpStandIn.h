#pragma once
class App;

// STAND-IN for the start-up scene "0.Init", until it is built: the kept services that start-up
// would make, made in code on the app (configuration table loaded at once, player data with its
// song, shop and achievement tables, localization, analytics, the music and effects players on the
// app's audio device, the play-time clock and the sky), and the first song selected the way the
// home screen's PlaySong selects a song. SetUpGame makes the services when the game has no
// start-up scene; main selects the song for --play-first-song; the end-to-end tests use both.
class StartUpStandIn {
public:
    // Whether the game has a start-up scene of its own (a registered builder or a scene file).
    static bool HasStartUpScene(App& app);
    // Makes each service that does not exist yet, kept across scene loads. Safe to call twice.
    static void MakeServices(App& app);
    // The built-in first song as the selection (NORMAL, THREE lanes), unlocked and remembered as the
    // last song, with its two files in the data folder as the download leaves them (copied from the
    // packaged assets when missing), and the currency header hidden as the switch to the game scene
    // hides it. False (logged) when the catalogue lacks it or its files.
    static bool SelectFirstSong(App& app);
};
