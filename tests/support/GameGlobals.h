#pragma once
// The game's state that outlives an engine: flags and hooks kept in static
// members (the quitting flag of the singletons, the ship's travel state, the
// readers and clocks the layers above install). Every test starts and ends
// with them as a fresh program has them: EngineTest resets them before the
// test and after its engine is gone, and a fixture that does without
// EngineTest calls this itself.
namespace testsupport {

void ResetGameGlobals();

}  // namespace testsupport
