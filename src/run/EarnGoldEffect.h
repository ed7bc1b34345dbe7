#pragma once
#include "platform/engine/Component.h"

// Marks the flying gold icons: the effect layer pools them under this component type.
class EarnGoldEffect : public Component {};
