/*
 * Builds the shared generator on first use and returns that same object afterwards.
 */
#include "platform/services/Random.h"

RandomSource& Random::Default() {
    static RandomSource source = RandomSource::FromEntropy();
    return source;
}
