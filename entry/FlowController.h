#pragma once
// Where every successful sign-in ends: a first sign-up watches the opening
// story, everyone else goes to the entry loading.

class FlowController {
 public:
  static void StartGame();
};
