/*
 * Writes one log line when the island manager is started.
 */
#include "entry/IslandUIManager.h"

#include "frame/DebugUtil.h"

void IslandUIManager::Start_() { Utilities::DebugUtil::Log("IslandUIManager.Start_()"); }
