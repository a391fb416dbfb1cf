/*
 * Fills the two guest pages and opens an info pop-up for the pressed cell. One answer, requested
 * in the normal page's Init, is kept by that page, and its special part is passed on to the
 * special page's grid. A press carries little more than an id, so both pages look the full record
 * up again in that kept answer; the special page therefore needs its link to the normal page
 * before a press can do anything. Pictures are not taken from the answer but from the local
 * customer catalogue.
 */
#include "wiki/CustomerWiki.h"

#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/DDOL.h"
#include "frame/Services.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/DataManager.h"
#include "tutorial/IntroController.h"
#include "wiki/WikiView.h"

namespace Wiki {

namespace {

void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) text->SetText(value);
}

// An empty sprite makes the image transparent, so a guest without a picture does not show the one
// opened before.
void ShowPicture(engine::Image* image, const std::string& sprite) {
  if (image == nullptr) return;
  image->sprite = sprite;
  image->SetAlpha(sprite.empty() ? 0.0f : 1.0f);
}

void PopupOff(CustomerPopup& popup) {
  if (popup.window) popup.window->SetOnInstantly(false);
}

// A customer page shown: its current page laid out anew, its pop-up closed.
void ShowPage(AllPagePanel& page, CustomerPopup& popup) {
  // The qualified call goes straight to the base view. A plain page.Show() would be virtual and
  // land in ShowPage again, without end.
  page.StaffBaseView::Show();
  page.SplitPageByCurrentPageIndex();
  PopupOff(popup);
}

// The name stays empty because the pop-up reads it from the full record. A missing star counts as
// 0.
std::vector<AllPagePanel_ButtonData> CellsOf(const std::vector<Staff::StaffData>& customers, ItemType type) {
  std::vector<AllPagePanel_ButtonData> cells;
  for (const Staff::StaffData& c : customers) {
    cells.push_back({.id = c.id,
                     .name = {},
                     .image = c.image,
                     .is_locked = c.is_locked,
                     .star = c.star.value_or(0),
                     .spriteImg = {},
                     .itemType = type});
  }
  return cells;
}

// The result points into the given list and holds only until that list is replaced; an unknown id
// gives null.
const Staff::StaffData* FindCustomer(const std::vector<Staff::StaffData>& list, int id) {
  for (const Staff::StaffData& c : list) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Every record with its picture from the customer catalogue.
std::vector<AllPagePanel_ButtonData> WithPictures(std::vector<AllPagePanel_ButtonData> list) {
  // A cell whose spriteImg is empty falls back to the staff pictures in
  // AllPagePanel_Button::LoadImage, so the guest pictures must be in place before the grid is
  // filled.
  for (AllPagePanel_ButtonData& cell : list) cell.spriteImg = CustomerPicture(cell.id);
  return list;
}

}  // namespace

std::string CustomerPicture(int customerId) {
  const DataManager* data = Data();
  if (data == nullptr || !data->allCustomerAsset) return {};
  return data->allCustomerAsset->GetImageDefault(customerId, false);
}

// ---------------------------------------------------------------- normal customers

void AllWikiNormalCustomer::Init() {
  AllPagePanel::Init();
  PopupOff(popup);
  LoadApi_WikiNormalCustomer();
}

void AllWikiNormalCustomer::LoadApi_WikiNormalCustomer() {
  engine::Log::Info("LoadApi_WikiNormalCustomer");
  APICaller* api = Api();
  if (api == nullptr) return;
  // The answer may arrive after the page has gone, so both callbacks test this reference before
  // they touch it.
  engine::Ref<AllWikiNormalCustomer> self(this);
  // A failed request keeps both pages as they were and says why.
  api->GetCustomers(
      [self](CustomerWiki::CustomerWikiData answer) {
        if (self) self->OnCustomersLoaded(std::move(answer));
      },
      [self](int, const std::string& message) {
        if (!self) return;
        if (auto* wiki = self->GetComponentInParent<WikiView>()) wiki->ShowRefusal(message);
      });
}

void AllWikiNormalCustomer::OnCustomersLoaded(CustomerWiki::CustomerWikiData answer) {
  // Stored before the grids are filled, because a press on either page looks its guest up in here.
  customerWikiData = std::move(answer);
  ShowAll_StaffButton(CellsOf(customerWikiData.normal_customers, ItemType::CustomerNormal));
  if (allWikiSpecialCustomer) {
    allWikiSpecialCustomer->ShowAll_StaffButton(
        CellsOf(customerWikiData.special_customers, ItemType::CustomerSpecial));
  }
}

void AllWikiNormalCustomer::Show() { ShowPage(*this, popup); }

void AllWikiNormalCustomer::ShowAll_StaffButton(const std::vector<AllPagePanel_ButtonData>& list) {
  AllPagePanel::ShowAll_StaffButton(WithPictures(list));
}

void AllWikiNormalCustomer::OnButtonPressed(const AllPagePanel_ButtonData& cell) {
  const Staff::StaffData* customer = FindCustomer(customerWikiData.normal_customers, cell.id);
  if (customer == nullptr) return;
  if (popup.window) popup.window->TurnOn();
  SetText(popup._popupTitle.get(), customer->name);
  // A locked guest still shows its name; the description gives way to the hint and the picture to
  // the default one.
  SetText(popup._popupDescription.get(), customer->is_locked ? std::string(kServeToUnlock) : customer->description);
  ShowPicture(popup._popupImage.get(), customer->is_locked ? _imgeDefault : CustomerPicture(customer->id));
}

std::string AllWikiNormalCustomer::GetSpriteToId(int customerId) const {
  for (const MappingCustomerImage& m : mappingCustomerImages) {
    if (m.customerID == customerId) return m.sprite;
  }
  return {};
}

// ---------------------------------------------------------------- special customers

void AllWikiSpecialCustomer::Start() {
  PopupOff(popup);
  if (!_btnIntro) return;
  engine::Ref<AllWikiSpecialCustomer> self(this);
  _btnIntro->onClick.AddListener(this, [self] { if (self) self->OnIntroClick(); });
}

void AllWikiSpecialCustomer::Show() { ShowPage(*this, popup); }

void AllWikiSpecialCustomer::ShowAll_StaffButton(const std::vector<AllPagePanel_ButtonData>& list) {
  AllPagePanel::ShowAll_StaffButton(WithPictures(list));
}

void AllWikiSpecialCustomer::OnButtonPressed(const AllPagePanel_ButtonData& cell) {
  if (!allWikiNormalCustomer) return;
  const Staff::StaffData* customer =
      FindCustomer(allWikiNormalCustomer->customerWikiData.special_customers, cell.id);
  if (customer == nullptr) return;
  AllPagePanel_ButtonData asCell = cell;
  // The lock is worked out afresh at the press. With is_locked false from the server but no saved
  // mark for the comic, IsLocked still answers true, so the hint, the default picture and state 0
  // are shown.
  asCell.is_locked = customer->is_locked;
  asCell.itemType = ItemType::CustomerSpecial;
  const bool unlocked = !AllPagePanel_Button::IsLocked(asCell);
  // A copy, so that the intro button still knows the guest's id after a new answer has replaced
  // the list.
  _data = *customer;
  if (popup.window) popup.window->TurnOn();
  SetText(popup._popupTitle.get(), customer->name);
  SetText(popup._popupDescription.get(), unlocked ? customer->description : std::string(kServeToUnlock));
  // Unlike the description, the effect is shown for a locked guest too.
  SetText(_popupEffectDescription.get(), customer->special_effect_description);
  ShowPicture(popup._popupImage.get(), unlocked ? CustomerPicture(customer->id) : _imgeDefault);
  if (_stateView) _stateView->SetState(unlocked ? 1 : 0);
}

void AllWikiSpecialCustomer::OnIntroClick() {
  DDOL* ddol = DDOL::Instance();
  auto* intros = ddol != nullptr ? dynamic_cast<IntroController*>(ddol->IntroController.get()) : nullptr;
  // The id is that of the guest whose pop-up was opened last.
  if (intros != nullptr) intros->ShowIntroComicByCustomerIdForce(_data.id);
}

}  // namespace Wiki
