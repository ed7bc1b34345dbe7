/*
 * Writes the object's name to the debug log on enabling and on destruction.
 */
#include "run/Test.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

void Test::OnEnable() { Debug::Log("Created " + gameObject().name()); }

void Test::OnDestroy() { Debug::Log("Destroy " + gameObject().name()); }
