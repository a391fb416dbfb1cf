#pragma once
// The wiki's two customer pages: the ordinary guests and the special
// customers, both paged grids filled from one answer of GET customer that
// the normal page asks for at every opening of the wiki. A customer the
// player has not served yet is locked; a special customer also stays locked
// on this device until its intro comic was shown here, and once unlocked
// its info pop-up offers to replay that comic.
#include <string>

#include "engine/Object.h"
#include "server/Records/StaffRecords.h"
#include "wiki/WikiPanels.h"

class StateView;

namespace Wiki {

inline constexpr const char* kServeToUnlock = "Serve this customer to unlock its info!";

struct MappingCustomerImage {
  int customerID = 0;
  std::string sprite;
};

class AllWikiSpecialCustomer;

// The info pop-up of a customer page.
struct CustomerPopup {
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Image> _popupImage;
  engine::Ref<engine::Text> _popupTitle, _popupDescription;
};

class AllWikiNormalCustomer : public AllPagePanel {
 public:
  std::vector<MappingCustomerImage> mappingCustomerImages;
  CustomerWiki::CustomerWikiData customerWikiData;
  engine::Ref<AllWikiSpecialCustomer> allWikiSpecialCustomer;
  CustomerPopup popup;
  std::string _imgeDefault = "customer_unknown";

  void Init() override;
  void Show() override;
  void ShowAll_StaffButton(const std::vector<AllPagePanel_ButtonData>& list) override;
  void OnButtonPressed(const AllPagePanel_ButtonData& cell) override;
  void LoadApi_WikiNormalCustomer();
  void OnCustomersLoaded(CustomerWiki::CustomerWikiData answer);
  std::string GetSpriteToId(int customerId) const;
};

class AllWikiSpecialCustomer : public AllPagePanel {
 public:
  engine::Ref<AllWikiNormalCustomer> allWikiNormalCustomer;
  CustomerPopup popup;
  engine::Ref<engine::Text> _popupEffectDescription;
  engine::Ref<engine::Button> _btnIntro;
  std::string _imgeDefault = "customer_unknown";
  engine::Ref<StateView> _stateView;
  Staff::StaffData _data;

  void Start() override;
  void Show() override;
  void ShowAll_StaffButton(const std::vector<AllPagePanel_ButtonData>& list) override;
  void OnButtonPressed(const AllPagePanel_ButtonData& cell) override;
  void OnIntroClick();
};

// The customer catalogue's first idle sprite of an id; empty without one.
std::string CustomerPicture(int customerId);

}  // namespace Wiki
