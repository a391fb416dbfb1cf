#pragma once
// Chances on a whole percentage drawn from the engine's shared random source.
namespace Utilities {

class RandomBy {
 public:
  static int RandomAmongTwoValues();    // 1 when p <= 50, else 2
  static int RandomAmongThreeValues();  // 1 when p <= 32, 3 when p > 65, else 2
  static bool RandomBool_50Percents();  // p <= 50
  static bool RandomBool_25Percents();  // p < 26

  // p: the engine's uniform value in [0, 1] times 100 in single precision,
  // rounded half to even (32.5 -> 32, 65.5 -> 66), so 0 to 100 with the two
  // ends at half weight.
  static int WholePercentage(float uniformValue);
  static int AmongTwoValues(int p) { return p <= 50 ? 1 : 2; }
  static int AmongThreeValues(int p) { return p <= 32 ? 1 : (p > 65 ? 3 : 2); }
  static bool Bool50(int p) { return p <= 50; }
  static bool Bool25(int p) { return p < 26; }
};

}  // namespace Utilities
