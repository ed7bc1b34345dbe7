/*
 * Hands its own object to DontDestroyOnLoad as it wakes.
 */
#include "screens/DontDestroy.h"

void DontDestroy::Awake() { DontDestroyOnLoad(gameObject()); }
