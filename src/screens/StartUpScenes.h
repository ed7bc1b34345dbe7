#pragma once
#include "data/ServerSettings.h"

class AudioDevice;
class Engine;

// The scenes before the run, by name: "Splash" (the first scene: a picture, then "0.Init") and
// "0.Init" (makes the kept services, then the start-up controller with its loading screen). The game's set-up registers them with the sound output the music players use and the
// server addresses the configuration table is built from.
void RegisterStartUpScenes(Engine& engine, AudioDevice& audio, const ServerSettings& servers);
// The services "0.Init" makes and keeps across scene loads (each one that does not exist yet):
// configuration, localization, analytics, the tables, the player data, the downloader, the music
// and effects players, the play-time clock, the sky and the screen service with its canvas.
void MakeKeptServices(Engine& engine, AudioDevice& audio, const ServerSettings& servers);
