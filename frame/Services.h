#pragma once
// The long-lived services on the service object, for code that only needs
// one of them: each is null before the service object is assembled, once
// that service is gone, and while the program quits. Callers test for null.
//
// The frame names the services by declaration only; include the service's
// own header (server/DataManager.h, frame/ViewManager.h, ...) to call it.
#include "frame/DDOL.h"

inline DataManager* Data() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->DataManager.get() : nullptr;
}

inline APICaller* Api() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->ApiCaller.get() : nullptr;
}

inline ViewManager* Views() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->ViewManager.get() : nullptr;
}

inline Sound::SoundManager* Sounds() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->SoundManager.get() : nullptr;
}

inline AdsManager* Ads() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->AdsManager.get() : nullptr;
}
