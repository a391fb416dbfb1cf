/*
 * Checks when coroutines, timers and tasks advance, end or get cancelled, by driving a simulated
 * frame loop by hand. A test starts some work, moves the engine on with Step, RunFrames or
 * RunSeconds, then reads local counters and flags that the routine bodies write through pointers
 * or reference captures. Those locals must stay alive for as long as frames are run. The time
 * scale is shared engine state, so the tests that set it to zero set it back to one before
 * checking the game-time work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Timers.h"
#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::GameObject;
using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Routines;
using engine::StopWhen;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

namespace {

class RoutineTest : public testsupport::EngineTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
};

// Counts before it waits, so the total is one for the start plus one for each later frame. It has
// no end of its own: it runs until it is stopped from outside.
Routine CountFrames(int* counter) {
  while (true) {
    ++*counter;
    co_await NextFrame{};
  }
}

// Both parameters are copied into the coroutine frame, so only the bool behind the pointer has to
// outlive the wait.
Routine AfterGameSeconds(float s, bool* done) {
  co_await WaitForSeconds{s};
  *done = true;
}

Routine AfterRealSeconds(float s, bool* done) {
  co_await WaitForSecondsRealtime{s};
  *done = true;
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  int n = 0;
  Routines::Run(CountFrames(&n));
  // Run itself executes the body up to the first co_await, which gives 1 before any frame; three
  // frames then make 4.
  EXPECT_EQ(n, 1);
  eng().RunFrames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameTimeWaitStopsAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
  bool game = false, real = false;
  Routines::Run(AfterGameSeconds(1.0f, &game));
  Routines::Run(AfterRealSeconds(1.0f, &real));
  // The scale changes after both waits have begun, so a wait already under way has to follow it.
  Time::SetTimeScale(0);
  eng().RunSeconds(2.0f);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  // No game time passed during the pause, so the wait still needs its full second; the extra 0.1 s
  // leaves room for frame rounding.
  eng().RunSeconds(1.1f);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, GameTimeWaitEndsInTheFrameTheTimeIsReached) {
  bool done = false;
  Routines::Run(AfterGameSeconds(0.5f, &done));
  // Reaching the time exactly is enough: the wait must end in frame 30, not 31, although 1/60 has
  // no exact float form and the sum may round.
  eng().RunFrames(29);  // 0.4833 s
  EXPECT_FALSE(done);
  eng().RunFrames(1);  // 0.5 s
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitUntilAndWhileAreCheckedFromTheNextFrame) {
  bool flag = true;
  bool untilDone = false, whileDone = false;
  // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame. It
  // therefore needs a named local that outlives the routine; calling a temporary lambda would
  // leave the resumed body with dangling captures.
  auto until = [&]() -> Routine {
    co_await engine::WaitUntil{[&] { return flag; }};
    untilDone = true;
  };
  auto whilst = [&]() -> Routine {
    co_await engine::WaitWhile{[&] { return flag; }};
    whileDone = true;
  };
  Routines::Run(until());
  Routines::Run(whilst());
  EXPECT_FALSE(untilDone);  // never in the frame it began, even when already true
  eng().Step(kFrame);
  EXPECT_TRUE(untilDone);
  EXPECT_FALSE(whileDone);
  // The until routine has already ended, so this flip matters only to the WaitWhile.
  flag = false;
  eng().Step(kFrame);
  EXPECT_TRUE(whileDone);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesTheMomentItEnds) {
  std::vector<std::string> order;
  auto child = [&]() -> Routine {
    order.push_back("child start");
    co_await WaitForSeconds{0.1f};
    order.push_back("child end");
  };
  auto parent = [&]() -> Routine {
    order.push_back("parent start");
    // The child needs no Run of its own: awaiting it is enough to have it driven, and the parent
    // goes on after its last statement.
    co_await child();
    order.push_back("parent after child");
  };
  Routines::Run(parent());
  eng().RunSeconds(0.2f);
  EXPECT_EQ(order, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
  bool first = false, second = false;
  RoutineHandle h = Routines::Run(AfterGameSeconds(0.2f, &first));
  // The handle comes in as a parameter, so the coroutine frame holds its own copy. Unlike awaiting
  // a Routine, this waits for one that is already running independently.
  auto waiter = [&](RoutineHandle target) -> Routine {
    co_await target;
    second = true;
  };
  Routines::Run(waiter(h));
  eng().RunSeconds(0.1f);
  EXPECT_FALSE(second);
  eng().RunSeconds(0.2f);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

TEST_F(RoutineTest, StoppingByHandleEndsItAndItsAwaitedChild) {
  int childFrames = 0;
  // Only the parent has a handle; the endless child can end only through it.
  auto parent = [&]() -> Routine { co_await CountFrames(&childFrames); };
  RoutineHandle h = Routines::Run(parent());
  eng().RunFrames(2);
  EXPECT_TRUE(h.IsRunning());
  h.Stop();
  EXPECT_FALSE(h.IsRunning());
  // Read after Stop, so any later increase would mean that the child outlived its parent.
  const int seen = childFrames;
  eng().RunFrames(3);
  EXPECT_EQ(childFrames, seen);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int steps = 0;
  RoutineHandle self;
  auto r = [&]() -> Routine {
    while (true) {
      ++steps;
      // The first step runs inside Run, before its result is assigned to self, so the handle is
      // usable only from the second step. After Stop the body still goes on to its next co_await,
      // and is not resumed from there.
      if (steps == 2) self.Stop();
      co_await NextFrame{};
    }
  };
  self = Routines::Run(r());
  eng().RunFrames(5);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(self.IsRunning());
}

// Adds nothing; it gives the tests a concrete component type on which to call the inherited
// StartCoroutine and Invoke.
class Host : public Component {};

TEST_F(RoutineTest, OwnerDestructionCancelsRoutinesAndTimers) {
  auto* go = GameObject::Create("owner");
  auto* host = go->AddComponent<Host>();
  int engineStyle = 0, scheduled = 0, timerFired = 0;
  host->StartCoroutine(CountFrames(&engineStyle));
  Routines::Run(CountFrames(&scheduled), go);
  engine::Timers::Register(0.5f, [&] { ++timerFired; }, go);
  host->Invoke("later", [&] { ++timerFired; }, 0.5f);
  // Two frames are about 0.033 s, so both 0.5 s callbacks are still pending when the owner is
  // destroyed.
  eng().RunFrames(2);
  GameObject::Destroy(go);
  eng().Step(kFrame);
  // Sampled one step after Destroy, so the test allows for a last advance in the frame that
  // carries out the destruction.
  const int a = engineStyle, b = scheduled;
  // Runs well past the 0.5 s due time, so a count of zero means cancelled rather than not yet due.
  eng().RunSeconds(1.0f);
  EXPECT_EQ(engineStyle, a);
  EXPECT_EQ(scheduled, b);
  EXPECT_EQ(timerFired, 0);
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationCancelsOnlyTheEngineStyleRoutines) {
  auto* go = GameObject::Create("owner");
  auto* host = go->AddComponent<Host>();
  int engineStyle = 0, scheduled = 0, invoked = 0;
  RoutineHandle eh = host->StartCoroutine(CountFrames(&engineStyle));
  RoutineHandle sh = Routines::Run(CountFrames(&scheduled), go);
  host->Invoke("later", [&] { ++invoked; }, 0.1f);
  go->SetActive(false);
  // The component's routine ends inside SetActive, without waiting for a frame, so its count stays
  // at the 1 from its start.
  EXPECT_FALSE(eh.IsRunning());
  EXPECT_TRUE(sh.IsRunning());
  eng().RunSeconds(0.2f);
  EXPECT_EQ(engineStyle, 1);
  EXPECT_GT(scheduled, 1);
  EXPECT_EQ(invoked, 1);  // delayed calls go on while inactive

  // An inactive object cannot start a component's own routine.
  RoutineHandle refused = host->StartCoroutine(CountFrames(&engineStyle));
  // A refused start still returns a handle, one that is not running, and logs an error.
  EXPECT_FALSE(refused.IsRunning());
  EXPECT_TRUE(Logged("is inactive", engine::LogType::Error));

  // The engine rule asked for with an object as the owner ends at its next frame once it is inactive.
  go->SetActive(true);
  int byObject = 0;
  RoutineHandle oh = Routines::Run(CountFrames(&byObject), go, StopWhen::OwnerDestroyedOrInactive);
  eng().Step(kFrame);
  go->SetActive(false);
  eng().Step(kFrame);
  EXPECT_FALSE(oh.IsRunning());
  // One from the start and one from the step while active; the step after deactivation ends the
  // routine before its body can count again.
  EXPECT_EQ(byObject, 2);
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  int other = 0;
  auto bad = []() -> Routine {
    // Waiting first makes the exception surface in the frame loop rather than inside Run.
    co_await NextFrame{};
    throw std::runtime_error("broken routine");
  };
  RoutineHandle h = Routines::Run(bad());
  Routines::Run(CountFrames(&other));
  eng().RunFrames(3);
  EXPECT_FALSE(h.IsRunning());
  // 1 at the start plus 3 frames: the other routine missed no frame, not even the one with the
  // exception.
  EXPECT_EQ(other, 4);
  EXPECT_TRUE(Logged("broken routine", engine::LogType::Exception));
}

TEST_F(RoutineTest, TimersFireOnceOnGameTimeRepeatUntilCancelledAndZeroMeansNextFrame) {
  int once = 0, repeat = 0, zero = 0, real = 0;
  engine::Timers::Register(0.5f, [&] { ++once; });
  auto rep = engine::Timers::Repeat(0.1f, 0.1f, [&] { ++repeat; });
  engine::Timers::Register(0.0f, [&] { ++zero; });
  // The null stands where an owner could be given, and the final true puts the timer on real time,
  // so it fires during the pause.
  engine::Timers::Register(0.5f, [&] { ++real; }, nullptr, true);
  EXPECT_EQ(zero, 0);
  eng().Step(kFrame);
  EXPECT_EQ(zero, 1);
  Time::SetTimeScale(0);
  eng().RunSeconds(1.0f);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(repeat, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  eng().RunFrames(31);  // a little over 0.5 s of game time
  EXPECT_EQ(once, 1);
  // With the frame before the pause, 32 frames have run at full scale, about 0.533 s. The repeats
  // fall due at 0.1, 0.2, 0.3, 0.4 and 0.5, and the sixth not until 0.6.
  EXPECT_EQ(repeat, 5);
  rep.Cancel();
  eng().RunSeconds(1.0f);
  EXPECT_EQ(repeat, 5);
  EXPECT_EQ(once, 1);
}

TEST_F(RoutineTest, InvokeRepeatingCanBeCancelledByKey) {
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  int ticks = 0;
  // First delay, then interval: ticks at 1, 2 and 3 s, with 0.05 s to spare for frame rounding.
  // The key is what IsInvoking and CancelInvoke look it up by.
  host->InvokeRepeating("Check", [&] { ++ticks; }, 1.0f, 1.0f);
  EXPECT_TRUE(host->IsInvoking("Check"));
  eng().RunSeconds(3.05f);
  EXPECT_EQ(ticks, 3);
  host->CancelInvoke("Check");
  EXPECT_FALSE(host->IsInvoking("Check"));
  eng().RunSeconds(2.0f);
  EXPECT_EQ(ticks, 3);
}

// ---------------------------------------------------------------- tasks

engine::Task<int> Answer(engine::Task<int> input) {
  int v = co_await input;
  co_return v * 2;
}

TEST_F(RoutineTest, TaskContinuationsRunOnTheFrameLoopNotInsideTheCompletingCall) {
  engine::TaskCompletionSource<int> src;
  engine::Task<int> doubled = Answer(src.task());
  EXPECT_FALSE(doubled.IsCompleted());
  // Completes only the source's own task; the doubling of 21 to 42 waits for the next step, so no
  // continuation runs in the middle of the caller's code.
  src.SetResult(21);
  EXPECT_FALSE(doubled.IsCompleted());  // resumes from the frame loop
  eng().Step(kFrame);
  ASSERT_TRUE(doubled.IsCompleted());
  EXPECT_EQ(doubled.Result(), 42);
  EXPECT_FALSE(src.SetResult(5));  // a second completion is ignored
}

TEST_F(RoutineTest, RoutineAwaitsATaskAndTasksCarryErrors) {
  engine::TaskCompletionSource<std::string> src;
  std::string got;
  auto r = [&]() -> Routine { got = co_await src.task(); };
  Routines::Run(r());
  eng().RunFrames(2);
  src.SetResult("ready");
  eng().Step(kFrame);
  EXPECT_EQ(got, "ready");

  engine::TaskCompletionSource<int> failing;
  // An error completes the task at once, with no frame needed, and reading Result throws the
  // stored exception again.
  failing.SetException(std::make_exception_ptr(std::runtime_error("no answer")));
  EXPECT_TRUE(failing.task().IsFaulted());
  EXPECT_THROW(failing.task().Result(), std::runtime_error);
}

TEST_F(RoutineTest, DelayCompletesAfterGameTime) {
  bool done = false;
  engine::Delay(0.5f).ContinueWith([&](const engine::Task<void>&) { done = true; });
  // The two runs, 0.45 s and 0.55 s in total, fall on either side of the 0.5 s delay.
  eng().RunSeconds(0.45f);
  EXPECT_FALSE(done);
  eng().RunSeconds(0.1f);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ATaskLeftWaitingWhenTheEngineEndsLeaksNothing) {
  // The source is dropped without completing; the waiting frame must be freed at teardown.
  auto* src = new engine::TaskCompletionSource<int>();
  engine::Task<int> t = Answer(src->task());
  // Dropping the source does not complete its task, so Answer stays suspended at its co_await.
  delete src;
  EXPECT_FALSE(t.IsCompleted());
}

}  // namespace
