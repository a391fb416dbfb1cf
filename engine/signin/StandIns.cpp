#include "engine/signin/Apple.h"
#include "engine/signin/Facebook.h"
#include "engine/signin/Identity.h"
#include "engine/signin/PlayGames.h"

namespace engine::signin {

void ResetStandIns() {
  detail::ResetIdentity();
  apple::detail::Reset();
  playgames::detail::Reset();
  facebook::detail::Reset();
}

}  // namespace engine::signin
