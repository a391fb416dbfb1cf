/*
 * Logs that the map manager's Init was reached, nothing more.
 */
#include "entry/MapManager.h"

#include "frame/DebugUtil.h"

void MapManager::Init() { Utilities::DebugUtil::Log("MapManager.Init()"); }
