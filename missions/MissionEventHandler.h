#pragma once
// Reports what the player did that a daily task or an achievement may
// count. The server counts progress; the client only reports events and
// reads the lists back (the tasks view, the tasks red dot).
//
// Every report is one task-progress request and, for every kind but
// PROMOTE_RESTAURANT, one achievement-progress request. Promote presses are
// frequent, so for achievements they are only counted here and sent as one
// request with their number by the batch loop of MissionEventChecker.
//
// A batch the server did not take is counted again and goes out with the
// next one; while the device has no network the presses are kept and no
// batch is sent. Other failed reports are logged and not retried.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "server/Records/MissionId.h"

class MissionEventHandler {
 public:
  MissionEventHandler() = delete;

  // One event. CLEAN_UP_TRASH takes its quantity, CHASE and INTERACT the
  // customer's id, each as the first parameter's decimal text; the other
  // kinds take none. A kind that needs a number and has none is logged as
  // an error and reports nothing.
  static void SummitMission(MissionId id, const std::vector<std::string>& parameters = {});
  static void SummitMission_Task(MissionId id, const std::vector<std::string>& parameters);
  static void SummitMission_Archievement(MissionId id, const std::vector<std::string>& parameters);
  // Sends the promote presses counted so far as one achievement request.
  static void Force_Achievement_Promote_Restaurant();
  // Success of every request here: broadcasts "MissionViewChange".
  static void submitComplete();

  // Promote presses counted and not yet taken by a batch.
  static int countPromote() { return _countPromote; }
  // Presses of batches sent and not answered yet.
  static int promoteInFlight() { return inFlight_; }
  // A new run: nothing counted.
  static void Reset();

 private:
  static inline int _countPromote = 0;
  static inline int inFlight_ = 0;
};

// The batch loop. The game needs exactly one, from the first scene on; it
// sits on the service object.
class MissionEventChecker : public engine::Component {
 public:
  float timeInterval = 5.0f;

  void Start() override;
  engine::Routine CheckSubmit();
};
