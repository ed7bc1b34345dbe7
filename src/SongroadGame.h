#pragma once
class App;

// Everything the game adds to a fresh app: the player's preference store in the data folder and
// every room's component types and scenes. The game's main and the end-to-end tests call it.
void SetUpGame(App& app);
// Closes what SetUpGame opened; the app calls it before it goes.
void TearDownGame();
