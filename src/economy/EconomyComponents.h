#pragma once
class ComponentRegistry;

// The economy room's component types, by the names scenes and templates use; then, through
// RegisterEconomyLinks, what its windows give the services below them (popups by name, back-key answers, links).
void RegisterEconomyComponents(ComponentRegistry& registry);

// The advertising services, kept across scenes: the framework's ad manager on the desktop network
// (forced answers from the preference "DesktopAdsForce": "not_ready" or "failed"), the
// rewarded-video policy, and the header's free-panel video. The build switch SONGROAD_ADS=OFF
// turns videos off: every request is paid at once.
void MakeAdvertising();
