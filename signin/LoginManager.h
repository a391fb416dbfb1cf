#pragma once
// The sign-in view's hold on the two platform providers (the Facebook
// provider is a singleton and needs no hold).
#include "engine/Object.h"

class ByApple;
class ByGooglePlay;

class LoginManager : public engine::Component {
 public:
  engine::Ref<ByGooglePlay> loginByGooglePlay;
  engine::Ref<ByApple> loginByApple;
};
