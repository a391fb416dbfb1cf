/*
 * Draws one engine random value per call, rounds it to a whole percentage and passes that to the
 * header's threshold functions, which give the same answer for the same percentage.
 */
#include "frame/Utilities/RandomBy.h"

#include "engine/Math.h"
#include "engine/Random.h"

namespace Utilities {

int RandomBy::WholePercentage(float uniformValue) { return engine::math::RoundToInt(uniformValue * 100.0f); }

namespace {
int Draw() { return RandomBy::WholePercentage(engine::Random::value()); }
}  // namespace

int RandomBy::RandomAmongTwoValues() { return AmongTwoValues(Draw()); }
int RandomBy::RandomAmongThreeValues() { return AmongThreeValues(Draw()); }
bool RandomBy::RandomBool_50Percents() { return Bool50(Draw()); }
bool RandomBy::RandomBool_25Percents() { return Bool25(Draw()); }

}  // namespace Utilities
