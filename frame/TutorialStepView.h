#pragma once
// What the mini-games read of a running step tutorial's view: the index of
// the step it shows now. The tutorials' views implement it; a part that
// finds no such view takes the tutorial to be at its first step.

class TutorialStepView {
 public:
  virtual ~TutorialStepView() = default;
  virtual int stepIdx() const = 0;
};
