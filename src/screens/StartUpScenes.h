#pragma once
#include "data/ServerSettings.h"

class AudioDevice;
class Engine;

// The scenes before the run, by name: "Splash" (the first scene: a picture, then "0.Init"),
// "0.Init" (makes the kept services, then the start-up controller with its loading screen) and
// "1.Home". The game's set-up registers them with the sound output the music players use and the
// server addresses the configuration table is built from.
void RegisterStartUpScenes(Engine& engine, AudioDevice& audio, const ServerSettings& servers);
