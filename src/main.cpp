#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "platform/app/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/SceneManager.h"

namespace {

// A headless session walks the main road and stops after its last result; this only bounds a
// session that never gets there (seconds of game time).
constexpr double kHeadlessPlayLimit = 3600.0;
// Songs a headless session plays: the first start's song, then one more chosen at home.
constexpr int kHeadlessSongs = 2;
// The exit status when the song could not be played (the status line names the notice shown).
constexpr int kExitSongFailed = 3;

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: songroad [options]\n"
                 "  --headless         no window: a virtual clock, no sound device (the default without a display)\n"
                 "  --data-dir DIR     the saved data and the log, debug.log (default $XDG_DATA_HOME/songroad,\n"
                 "                     else ~/.local/share/songroad); delete the folder to start afresh\n"
                 "  --assets-dir DIR   the packaged assets (default: assets/ beside the executable)\n"
                 "  --frames N         stop after N frames (headless or in a window)\n"
                 "  --seconds S        stop after S seconds of game time (headless or in a window)\n"
                 "  --scene NAME       the first scene (default \"Splash\"; also \"0.Init\", \"1.Home\", \"2.Game\")\n"
                 "  --server URL       the server the songs and online tables come from (laid out as mirror/)\n"
                 "  --autoplay         a developer's autopilot plays: it steers the ball, goes home from a result\n"
                 "                     and picks the next song (always on when headless)\n"
                 "  --verbose          standard error shows the whole debug log (normally warnings and errors only)\n"
                 "  --quiet            nothing on standard error; the log file still gets every line\n"
                 "  --help             this text\n"
                 "The last line printed is the session's status as one line of JSON.\n"
                 "Exit status: 0 done, 1 cannot start (the data folder in use, say), 2 bad arguments,\n"
                 "             3 the song could not be played (the status line's \"failure\").\n");
}

// Removes a game switch from the arguments; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto found = std::find(args.begin(), args.end(), flag);
    if (found == args.end()) return false;
    args.erase(found);
    return true;
}

// The status with what a run reached first, in the order scripts read it.
nlohmann::ordered_json Ordered(const nlohmann::json& status) {
    nlohmann::ordered_json out;
    for (const char* key : {"scene", "song", "failure", "won", "playTime", "score", "comboMax", "gold", "stars", "scenes", "songs"}) {
        if (status.contains(key)) out[key] = status[key];
    }
    // Play time to the millisecond, not to the float's last digit.
    if (out.contains("playTime") && out["playTime"].is_number()) {
        out["playTime"] = std::round(out["playTime"].get<double>() * 1000.0) / 1000.0;
    }
    for (const auto& [key, value] : status.items()) {
        if (!out.contains(key)) out[key] = value;
    }
    return out;
}

// One line per song a person reads before the JSON line.
void PrintSummary(const nlohmann::json& s) {
    if (s.contains("failure")) {
        std::printf("%s: not played, the load failed (%s)\n", s.value("song", std::string("?")).c_str(),
                    s.value("failure", std::string()).c_str());
        return;
    }
    if (!s.contains("songs") || !s["songs"].is_array()) return;
    for (const auto& song : s["songs"]) {
        std::printf("%s: %s after %.1f s, score %d, best combo %d, gold %d (%d credited), %d star(s)\n",
                    song.value("song", std::string("?")).c_str(), song.value("won", false) ? "won" : "lost",
                    song.value("playTime", 0.0), song.value("score", 0), song.value("comboMax", 0), song.value("gold", 0),
                    song.value("goldCredited", 0), song.value("stars", 0));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool askedAutoplay = TakeFlag(args, "--autoplay");
    const bool sceneGiven = std::find(args.begin(), args.end(), "--scene") != args.end();
    std::string error;
    auto options = AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "songroad: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (options->help) {
        PrintUsage(stdout);
        return 0;
    }
    options->folderName = "songroad";
    options->title = "Songroad";
    int rc = 1;
    nlohmann::json status;
    {
        App app(*options);
        if (!app.Init()) return 1;
        SetUpGame(app);
        // The game opens on its splash scene.
        if (!sceneGiven) app.options().startScene = "Splash";
        // Headless, the session goes to its last result rather than the default frame count.
        if (app.headless() && !app.options().frames && !app.options().seconds) app.options().seconds = kHeadlessPlayLimit;
        if (askedAutoplay || app.headless()) {
            AutoPlayer& player = AutoPlayer::Spawn();
            player.tour = true;
            if (app.headless()) player.quitAfterSongs = kHeadlessSongs;
        }
        rc = app.Run();
        status = app.Status();
    }
    TearDownGame();
    PrintSummary(status);
    // The last line says what the run reached (read by scripts and CI).
    std::printf("%s\n", JsonText(Ordered(status)).c_str());
    // A song that could not be played is a failed run, whatever the loop returned.
    if (rc == 0 && status.contains("failure")) rc = kExitSongFailed;
    return rc;
}
