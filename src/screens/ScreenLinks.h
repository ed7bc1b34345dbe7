#pragma once

// What the screens give the rooms below them, called by RegisterScreenComponents: their popups for
// the popup factory (the notices with their texts), the home screen's answer to the back key, and
// their entries of WindowLinks.
void RegisterScreenLinks();
