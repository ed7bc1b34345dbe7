#include "platform/engine/Physics.h"

void Physics::Step() { (void)engine_; }
