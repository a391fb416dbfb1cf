#include "server/DataManager.h"
