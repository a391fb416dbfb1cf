#include "server/Internet/InternetUtils.h"

#include "engine/net/Reachability.h"

bool InternetUtils::IsInternetNotAvailable() {
  return engine::Reachability::current() == engine::NetworkReachability::NotReachable;
}
