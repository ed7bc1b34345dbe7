#pragma once
class App;

// Everything the game adds to a fresh app: the player's preference store and the analytics file in
// the data folder, every room's component types, the scenes (the splash first, then "0.Init",
// "1.Home", "2.Game") with the server addresses of the app's options, the focus changes that the
// analytics sessions follow, and the status line's account of the scenes entered and the songs
// played. The game's main, the end-to-end tests, the render tests and the benchmarks call it.
void SetUpGame(App& app);
// Closes what SetUpGame opened; called after the app is gone.
void TearDownGame();

// The first start's way into the first song, for tests and benchmarks: "0.Init" loads (the
// configuration table reports at once, so the 10 s wait is skipped) and the app is stepped through
// start-up until the game scene stands. False when it did not get there within maxSeconds of game
// time.
bool StepToFirstSong(App& app, double maxSeconds = 60.0);

// The kept services of "0.Init" made at once, with the player's data loaded, for tests that open a
// scene without going through start-up.
void MakeKeptServices(App& app);
// MakeKeptServices, then the first song selected with its two files in the data folder as a first
// start leaves them (copied from the packaged assets); false (logged) when they cannot be had.
bool PrepareFirstSong(App& app);
