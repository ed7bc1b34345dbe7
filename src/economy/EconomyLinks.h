#pragma once

// What the economy's windows give the rooms below them, called by RegisterEconomyComponents: their
// popups for the popup factory (the plain ones by name, the notice and reward popups with their
// figures), their answers to the back key at home, the payouts of the shop's unlock videos, and
// their entries of WindowLinks.
void RegisterEconomyLinks();
