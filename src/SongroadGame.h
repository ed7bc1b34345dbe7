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

// The first start's way into the first song, for tests and benchmarks: "0.Init" loads and the app
// is stepped through start-up, as the shipped game takes it after its splash, until the game scene
// stands. False when it did not get there within maxSeconds of game time.
bool StepToFirstSong(App& app, double maxSeconds = 60.0);

// Start-up as the shipped game runs it ("0.Init" loaded and stepped until the player's data and the
// tables are loaded and the day's bookkeeping done), for tests that then open a scene of their own
// instead of waiting for the loading animation. Nothing when start-up ran already in this app.
void MakeKeptServices(App& app);
// MakeKeptServices, then the first song selected with its two files in the data folder as a first
// start leaves them (copied from the packaged assets); false (logged) when they cannot be had.
bool PrepareFirstSong(App& app);
