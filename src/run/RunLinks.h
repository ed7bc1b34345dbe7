#pragma once

// What the run gives the services below it, called by RegisterRunComponents: its popups (pause,
// revive) for the popup factory, its answer to the back key, and its entries of WindowLinks.
void RegisterRunLinks();
