/*
 * Runs the staff side of the wiki and the paged grid that the guest pages share. A grid keeps its
 * whole list and deals one page at a time to a fixed set of cells; a pressed staff cell leads
 * through the view to the detail page, and the accessories page takes its texts from that detail.
 * The view's staffIDCurrent says which member is open, and late answers are checked against it.
 * Server calls that block touches must open them again on success and on refusal alike. Shells and
 * worn accessories change locally only after the server has agreed.
 */
#include "wiki/WikiPanels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/BroadCastEvent.h"
#include "frame/Buttons/Button_.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/StaffID.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Widgets/StateView.h"
#include "staff/StaffBase.h"
#include "staff/StaffController.h"
#include "staff/StaffRoles.h"
#include "staff/Staff_Sweeper_Controller.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/FurnitureShop.h"
#include "shops/FurnitureView.h"
#include "tutorial/IntroController.h"

namespace Wiki {

namespace {

using GameController::StaffController::StaffID;
constexpr const char* kShellSprite = "<sprite name=\"shell\">";

void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) text->SetText(value);
}
void SetActive(engine::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}
// An empty sprite leaves the image as it is. Setting the alpha matters because SetupForItem makes
// a cell's picture transparent before a new one is chosen.
void SetPicture(engine::Image* image, const std::string& sprite) {
  if (image == nullptr || sprite.empty()) return;
  image->sprite = sprite;
  image->SetAlpha(1.0f);
}

// ShowResting relies on this list: whoever passes here and is neither server nor sweeper is
// treated there as the influencer.
bool Rests(int staffId) {
  return staffId == static_cast<int>(StaffID::Server) || staffId == static_cast<int>(StaffID::Sweeper) ||
         staffId == static_cast<int>(StaffID::Influencer);
}

// Whether a member who takes breaks is on one now (the restaurant's flags).
bool IsResting(int staffId) {
  const DataManager* data = Data();
  // The flags say who is working, so the answer is their opposite; without data nobody counts as
  // resting.
  if (data == nullptr) return false;
  switch (static_cast<StaffID>(staffId)) {
    case StaffID::Server: return !data->gusTheServerIsWorking;
    case StaffID::Sweeper: return !data->sweeperIsWorking;
    case StaffID::Influencer: return !data->influencerIsWorking;
    default: return false;
  }
}

Manager::StaffController* Roster() { return engine::Object::FindObjectOfType<Manager::StaffController>(); }

IntroController* Intros() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? dynamic_cast<IntroController*>(ddol->IntroController.get()) : nullptr;
}

// The button stays disabled until the press has run its action, which keeps a second tap from
// starting it twice. The action may remove the button, so it is reached through a reference that
// is tested afterwards.
void PressThen(engine::Button* button, engine::RectTransform* rect, std::function<void()> action) {
  if (button != nullptr) button->SetInteractable(false);
  engine::Ref<engine::Button> b(button);
  Button_::Press_(rect, [b, action = std::move(action)] {
    if (action) action();
    if (b) b->SetInteractable(true);
  });
}

// Accepts a text only if the whole of it is a finite number, trailing spaces aside: "12" and "12 "
// give 12, while "12s", "inf" and an empty text give nothing.
std::optional<double> Number(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

enum class Unit { Seconds, Percent, Shells, None };
// The unit hangs on the attribute's key, not on its value. An unknown key gets None, for which
// ValueText returns an empty text.
Unit UnitOf(const std::string& key) {
  if (key == "decrease_cooking_time" || key == "increase_work_time" || key == "increase_cleaning_time" ||
      key == "decrease_rest_time")
    return Unit::Seconds;
  if (key == "increase_customer_flow_rate" || key == "increase_luck") return Unit::Percent;
  if (key == "increase_offline_earning_rate") return Unit::Shells;
  return Unit::None;
}

std::string ValueText(const std::string& value, Unit unit) {
  switch (unit) {
    case Unit::Seconds: return value + "s";
    case Unit::Percent: return value + "%";
    case Unit::Shells: {
      const std::optional<double> n = Number(value);
      // Cut towards zero, so "12.7" is shown as 12 shells; a text that is no number counts as 0.
      const double whole = n ? std::trunc(*n) : 0.0;
      return Utilities::Formatter::ShortenNumber(static_cast<float>(whole)) + kShellSprite;
    }
    case Unit::None: return {};
  }
  return {};
}

// One decimal, halves to even.
double OneDecimal(double value) {
  // nearbyint follows the current rounding mode, so the mode is set here and put back afterwards.
  // 0.25 becomes 2.5, then 2, and gives 0.2; 0.75 becomes 7.5, then 8, and gives 0.8.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value * 10.0) / 10.0;
  std::fesetround(mode);
  // Turns a negative zero into a plain one: -0.04 rounds to -0.0, which would otherwise be printed
  // with its minus sign.
  return rounded == 0.0 ? 0.0 : rounded;
}

// Hears or stops hearing the rest message, once.
template <class T>
void HearRests(T* self, bool& listening, bool on) {
  if (listening == on) return;
  listening = on;
  if (on) {
    engine::Messenger::AddListener(RestaurantEvent::StaffRestStateChanged, self, &T::ReceiveEventStaff_RestStateChanged);
  } else {
    engine::Messenger::RemoveListener(RestaurantEvent::StaffRestStateChanged, self,
                                      &T::ReceiveEventStaff_RestStateChanged);
  }
}

}  // namespace

// ---------------------------------------------------------------- records

const AccesoriesStaffData* FindAccessoryRecord(const std::vector<AccesoriesStaffData>& records, int staffId) {
  // The result points into the given list, so it must not be kept across a change of that list.
  for (const AccesoriesStaffData& record : records) {
    if (record.staffId == staffId) return &record;
  }
  return nullptr;
}

std::string PictureWearing(const std::vector<AccesoriesStaffData>& records, int staffId,
                           const std::vector<int>& equipped) {
  const AccesoriesStaffData* record = FindAccessoryRecord(records, staffId);
  if (record == nullptr || record->bearAvatar.empty()) return {};
  // Starts from the plain look of slot 0 and lets each worn slot replace it, so the last worn one
  // in the record's order wins. With ids 10, 11, 12 and 11 equipped, the picture is bearAvatar[1];
  // with 11 and 12 equipped it is bearAvatar[2].
  std::string picture = record->bearAvatar.front();
  for (std::size_t i = 0; i < record->accessoriesId.size() && i < record->bearAvatar.size(); ++i) {
    if (std::find(equipped.begin(), equipped.end(), record->accessoriesId[i]) != equipped.end()) {
      picture = record->bearAvatar[i];
    }
  }
  return picture;
}

// Lights the stars whose index lies below the number: 3 lights indexes 0 to 2, and 0 puts them all
// out.
void ShowStarUtil(const std::vector<engine::Ref<engine::GameObject>>& stars, int number) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < number);
  }
}

// ---------------------------------------------------------------- a cell

void AllPagePanel_Button::Start() {
  if (!_btn) return;
  engine::Ref<AllPagePanel_Button> self(this);
  _btn->onClick.AddListener(this, [self] { if (self) self->Press_ButtonStaffDetail(); });
}

// The server's lock comes first; the mark saved on this device is read only for a special customer
// the server has already unlocked.
bool AllPagePanel_Button::IsLocked(const AllPagePanel_ButtonData& item) {
  if (item.is_locked) return true;
  if (item.itemType != ItemType::CustomerSpecial) return false;
  using GameData::Saver;
  return !Saver::Load(item.id, Saver::MAP_SUFFIX.at(Saver::Suffix::CustomerIntroComic));
}

void AllPagePanel_Button::SetupForItem(const AllPagePanel_ButtonData& item) {
  HideAllDetails();
  // Stored before LoadImage runs, since that reads the id from here. hasData is what lets presses
  // and rest messages through.
  data = item;
  hasData = true;
  const bool locked = IsLocked(item);
  if (bearImage) {
    bearImage->gameObject->SetActive(!locked);
    // Cells are reused from page to page. Starting transparent keeps the previous entry's picture
    // from showing when no new one is found.
    bearImage->SetAlpha(0.0f);
    if (!locked) {
      // Guest cells bring their picture along; staff cells leave it empty and get the look the
      // member is wearing.
      if (!item.spriteImg.empty()) SetPicture(bearImage.get(), item.spriteImg);
      else LoadImage();
    }
  }
  ShowLockIcon(locked);
  gameObject->SetActive(true);
  ShowStarUtil(starListGroup, item.star);
}

void AllPagePanel_Button::LoadImage() {
  if (!bearImage || !accessoriesPanel) return;
  const DataManager* data_ = Data();
  static const std::vector<int> none;
  // Without a data manager nothing counts as worn, which yields the plain look of slot 0.
  const std::string picture = PictureWearing(accessoriesPanel->_datas, data.id, data_ ? data_->accessoryEquip : none);
  SetPicture(bearImage.get(), picture);
}

void AllPagePanel_Button::HideAllDetails() {
  if (bearImage) bearImage->gameObject->SetActive(false);
  ShowLockIcon(false);
}

void AllPagePanel_Button::ShowLockIcon(bool shown) { SetActive(lockIcon.get(), shown); }

void AllPagePanel_Button::Press_ButtonStaffDetail() {
  if (onButtonPressed && hasData) onButtonPressed(data);
}

void AllPagePanel_Button::SendEventStaff_ChangeToRestState(int staffId, bool isResting) {
  engine::Log::Info(fmt::format("Staff... send event, staffID = {0}, isResting = {1}", staffId, isResting));
  Utilities::BroadCastEvent::EventStaffRestStateChanged(staffId, isResting);
}

// The cell listens only while it is enabled. A change it missed is made good by SetupForItem,
// which reads the restaurant's flags anew.
void ShowStaffDetail_Button::OnEnable() { HearRests(this, listening_, true); }
void ShowStaffDetail_Button::OnDisable() { HearRests(this, listening_, false); }

void ShowStaffDetail_Button::SetupForItem(const AllPagePanel_ButtonData& item) {
  AllPagePanel_Button::SetupForItem(item);
  if (item.is_locked) return;
  // Also switches the mark off for members who take no breaks, as the cell may have shown a
  // resting one before.
  SetActive(restAttributeGo.get(), Rests(item.id) && IsResting(item.id));
}

void ShowStaffDetail_Button::ReceiveEventStaff_RestStateChanged(const StaffRestChange& change) {
  const auto [staffId, resting] = change;
  // The message reaches the listening cells whoever it is about, so a cell drops those for other
  // members.
  if (!hasData || staffId != data.id || !Rests(staffId)) return;
  engine::Log::Info(fmt::format("Staff... receive event, staffID = {0}, isResting = {1}", staffId, resting));
  SetActive(restAttributeGo.get(), resting);
}

void ShowStaffDetail_Button::Press_ButtonStaffDetail() {
  if (!hasData) return;
  if (onButtonPressed) onButtonPressed(data);
  WikiView* view = allStaffPanel ? allStaffPanel->staffView.get() : nullptr;
  if (view == nullptr) return;
  // A member not met yet gets a notice with the name; the detail page opens for unlocked ones
  // only.
  if (data.is_locked) view->ShowWindow_NotMetBear(data.name);
  else view->ShowStaffDetail(data.id, ButtonAnimTime);
}

// ---------------------------------------------------------------- the paged grid

void AllPagePanel::Show() {
  StaffBaseView::Show();
  SplitPageByCurrentPageIndex();
}

void AllPagePanel::ShowAll_StaffButton(const std::vector<AllPagePanel_ButtonData>& list) {
  // The whole list is kept, so turning a page needs no new request.
  items = list;
  CalculateTotalPage(static_cast<int>(items.size()));
  // Back to the first page, because the new list may be too short for the page that was open.
  currentPage = 0;
  SplitPageByCurrentPageIndex();
}

void AllPagePanel::SplitPageByCurrentPageIndex() {
  SplitPage(GetPage(items));
  PreviousPageBtnChecking();
  NextPageBtnChecking();
}

std::vector<AllPagePanel_ButtonData> AllPagePanel::GetPage(const std::vector<AllPagePanel_ButtonData>& list) const {
  // Were PageSize 6, page 1 of a list of 10 would start at 6 and end at 10, giving four entries. A
  // page beyond the end, or an empty list, gives none.
  const std::size_t first = static_cast<std::size_t>(std::max(currentPage, 0)) * PageSize;
  if (first >= list.size()) return {};
  const std::size_t last = std::min(list.size(), first + PageSize);
  return {list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(last)};
}

void AllPagePanel::SplitPage(const std::vector<AllPagePanel_ButtonData>& page) {
  // Everything is hidden first because a short last page fills only some cells; SetupForItem
  // switches those on again.
  HideAllItemButtons();
  engine::Ref<AllPagePanel> self(this);
  // A page never holds more entries than there are cells.
  for (std::size_t i = 0; i < page.size() && i < detailButtons.size(); ++i) {
    AllPagePanel_Button* cell = detailButtons[i].get();
    if (cell == nullptr) continue;
    cell->SetupForItem(page[i]);
    // Set anew at each fill. The press runs the page's own OnButtonPressed, which the guest pages
    // override to open their pop-ups.
    cell->onButtonPressed = [self](const AllPagePanel_ButtonData& d) {
      if (self) self->OnButtonPressed(d);
    };
  }
}

void AllPagePanel::PreviousPageBtnChecking() {
  // This check can only hide the arrow, never show it; GoToNextPage does the showing.
  if (currentPage == 0) ShowPreviousArrow(false);
}

// With no pages at all the comparison is 0 < -1, so the arrow is hidden for an empty list too.
void AllPagePanel::NextPageBtnChecking() { ShowNextArrow(currentPage < totalPage - 1); }

void AllPagePanel::PreviousAndNextBtnChecking() {
  PreviousPageBtnChecking();
  NextPageBtnChecking();
}

void AllPagePanel::GoToNextPage() {
  // Switched on before the move so that the check after it has the last word: with a single page
  // the index stays 0 and the arrow is hidden again.
  ShowPreviousArrow(true);
  DoShowingNextPage();
}

void AllPagePanel::GoToPreviousPage() {
  ShowNextArrow(true);
  DoShowingPreviousPage();
}

void AllPagePanel::DoShowingNextPage() {
  // Held between the first and the last page. On the last of three pages, min(3, 2) stays at 2;
  // with no pages, min(1, -1) gives -1 and the outer max brings it back to 0.
  currentPage = std::max(std::min(currentPage + 1, totalPage - 1), 0);
  SplitPageByCurrentPageIndex();
}

void AllPagePanel::DoShowingPreviousPage() {
  currentPage = std::max(currentPage - 1, 0);
  SplitPageByCurrentPageIndex();
}

void AllPagePanel::ShowTheFirstPage() {
  currentPage = 0;
  SplitPageByCurrentPageIndex();
}

void AllPagePanel::ShowTheLastPage() {
  currentPage = std::max(totalPage - 1, 0);
  SplitPageByCurrentPageIndex();
}

void AllPagePanel::ShowNextArrow(bool on) { SetActive(nextPageBtn.get(), on); }
void AllPagePanel::ShowPreviousArrow(bool on) { SetActive(backPageBtn.get(), on); }
// Rounds up: were PageSize 6, 13 entries would give (13 + 5) / 6 = 3 pages. No entries give 0
// pages, which is why the page moves guard against a negative index.
void AllPagePanel::CalculateTotalPage(int count) { totalPage = (count + PageSize - 1) / PageSize; }

void AllPagePanel::HideAllItemButtons() {
  for (engine::Ref<AllPagePanel_Button>& cell : detailButtons) {
    if (cell) cell->gameObject->SetActive(false);
  }
}

// ---------------------------------------------------------------- the staff list

void AllStaffPanel::Init() {
  AllPagePanel::Init();
  LoadApi_Staff();
}

// For staff the lock follows from an empty unlockedAt, not from the is_locked field that the guest
// pages use. The empty spriteImg makes the cell look up the worn picture itself.
std::vector<AllPagePanel_ButtonData> AllStaffPanel::CellsOf(const std::vector<Staff::StaffData>& staffs) {
  std::vector<AllPagePanel_ButtonData> cells;
  for (const Staff::StaffData& s : staffs) {
    cells.push_back({.id = s.id,
                     .name = s.name,
                     .image = s.image,
                     .is_locked = s.unlockedAt.empty(),
                     .star = s.star.value_or(0),
                     .spriteImg = {},
                     .itemType = ItemType::Staff});
  }
  return cells;
}

void AllStaffPanel::LoadApi_Staff() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<AllStaffPanel> self(this);
  api->GetListStaff(
      [self](std::vector<Staff::StaffData> answer) {
        if (!self) return;
        // Stored first, then turned into cells, which also puts the grid back on its first page.
        self->dataStaffs = std::move(answer);
        self->ShowAll_StaffButton(CellsOf(self->dataStaffs));
      },
      // The list stays as it was; the player reads why.
      [self](int, const std::string& message) {
        if (self && self->staffView) self->staffView->ShowRefusal(message);
      });
}

// ---------------------------------------------------------------- attributes

StaffAttributeCell::Texts StaffAttributeCell::TextsOf(const Staff::DetailAttribute& current,
                                                      const Staff::DetailAttribute* next) {
  // The current attribute's key sets the unit for both values. For decrease_cooking_time going
  // from 5 to 4.5 the value reads "5s -> 4.5s" and the change "-0.5s".
  const Unit unit = UnitOf(current.name);
  Texts texts;
  const std::string now = ValueText(current.value, unit);
  // No next level means no arrow and no change text, and hasChange stays false.
  if (next == nullptr) {
    texts.value = now;
    return texts;
  }
  texts.value = now + " -> " + ValueText(next->value, unit);
  texts.hasChange = true;
  const std::optional<double> a = Number(current.value);
  const std::optional<double> b = Number(next->value);
  // If either value is not a number the difference is 0, and the change text is emptied below.
  const double difference = a && b ? *b - *a : 0.0;
  std::string change;
  switch (unit) {
    case Unit::Seconds: change = fmt::format("{}s", OneDecimal(difference)); break;
    case Unit::Percent: change = fmt::format("{}%", OneDecimal(difference)); break;
    case Unit::Shells: change = Utilities::Formatter::ShortenNumber(static_cast<float>(difference)) + kShellSprite; break;
    case Unit::None: break;
  }
  // Only a gain needs a sign added; a negative number already carries its own. For increase_luck
  // going from 10 to 12.5 this gives "+2.5%".
  if (difference > 0 && !change.empty()) change = "+" + change;
  if (difference == 0) change.clear();
  texts.change = change;
  return texts;
}

void StaffAttributeCell::SetAttribute(const Staff::DetailAttribute& current, const Staff::DetailAttribute* next) {
  SetText(attDescTxt.get(), current.description);
  if (attributeImage) {
    // The picture for work and cleaning time doubles as the fallback for a key that is not listed
    // below.
    std::string sprite = increaseWorkCleanTime;
    const std::string& key = current.name;
    if (key == "decrease_cooking_time") sprite = decreaseCookingTime;
    else if (key == "decrease_rest_time") sprite = decreaseRestTime;
    else if (key == "increase_customer_flow_rate") sprite = increaseCustomerFlow;
    else if (key == "increase_luck") sprite = increaseLuck;
    else if (key == "increase_offline_earning_rate") sprite = increaseOfflineEarningRate;
    attributeImage->sprite = sprite;
    attributeImage->gameObject->SetActive(true);
  }
  const Texts texts = TextsOf(current, next);
  SetText(attValueCurrentToNewTxt.get(), texts.value);
  if (texts.hasChange) SetText(changeOfAttValueTxt.get(), texts.change);
}

void StaffAttributeCell::ResetUI() {
  SetText(attDescTxt.get(), {});
  SetText(attValueCurrentToNewTxt.get(), {});
  SetText(changeOfAttValueTxt.get(), {});
  if (attributeImage) attributeImage->gameObject->SetActive(false);
}

// ---------------------------------------------------------------- the rest countdown

void RestTimeCountdown::StartCountDown(float startTime, const std::string& staffName) {
  engine::Log::Info(
      fmt::format("RestTime... count down started - staff: {0}, startTime = {1}", staffName, startTime));
  // One countdown at a time: a restart replaces the running one.
  if (_countDownHandle.IsRunning()) StopCoroutine(_countDownHandle);
  // The count begins one second below the time left: 10 shows 9s first and ends after nine waits
  // of a second.
  currentTime = startTime - 1.0f;
  UpdateTimerUI();
  gameObject->SetActive(true);
  _countDownHandle = StartCoroutine(CountDown());
}

engine::Routine RestTimeCountdown::CountDown() {
  // A start at or below zero skips the waits and goes straight to TimerEnded.
  while (currentTime > 0) {
    co_await engine::WaitForSeconds{1.0f};
    currentTime -= 1.0f;
    UpdateTimerUI();
  }
  TimerEnded();
}

void RestTimeCountdown::UpdateTimerUI() {
  // Rounded up, so a part of a second still counts: 1.5 is shown as 2s.
  SetText(countdownText.get(), fmt::format("Resting {0}s", static_cast<int>(std::ceil(currentTime))));
}

void RestTimeCountdown::TimerEnded() {
  engine::Log::Info("Timer... has ended!");
  SetText(countdownText.get(), {});
  gameObject->SetActive(false);
}

void ShowResting(RestTimeCountdown* countdown, engine::GameObject* restGroup, int staffId) {
  // Returns without hiding anything, so a page that changes members must switch its rest group off
  // first, as both pages do.
  if (!Rests(staffId) || !IsResting(staffId)) return;
  Manager::StaffController* roster = Roster();
  float timer = 0;
  const char* name = "";
  if (roster != nullptr) {
    using namespace GameController::StaffController;
    switch (static_cast<StaffID>(staffId)) {
      case StaffID::Server:
        // A controller that is not there leaves the timer at 0, and the countdown then ends
        // without waiting.
        if (roster->serverController) timer = roster->serverController->timer;
        name = "GusServer";
        break;
      case StaffID::Sweeper:
        if (roster->sweeperController) timer = roster->sweeperController->timer;
        name = "Sweeper";
        break;
      default:
        // Rests has let only three members through, so this branch can only be the influencer.
        if (roster->influencerController) timer = roster->influencerController->timer;
        name = "Influencer";
        break;
    }
  }
  SetActive(restGroup, true);
  if (countdown != nullptr) countdown->StartCountDown(timer, name);
}

// ---------------------------------------------------------------- the detail

void StaffDetailPanel::OnEnable() { HearRests(this, listening_, true); }
void StaffDetailPanel::OnDisable() { HearRests(this, listening_, false); }

void StaffDetailPanel::Show() {
  StaffBaseView::Show();
  if (allStaffCg) {
    // The list is made invisible, not switched off, so it must also be kept from taking touches
    // meant for the detail.
    allStaffCg->alpha = 0;
    allStaffCg->interactable = false;
    allStaffCg->blocksRaycasts = false;
  }
  // Must come before ShowResting, because it hides the rest group that ShowResting may switch on.
  // Picture and rest state come from local data at once; the texts wait for the server's answer.
  ResetUI();
  ShowResting();
  LoadImage();
  if (staffView) CallApiToGet_StaffDetail(staffView->staffIDCurrent);
}

void StaffDetailPanel::ResetUI() {
  SetActive(restIconGroup.get(), false);
  for (engine::Text* t : {staffNameText.get(), descriptionText.get(), currentStarTxtInUpgrade.get(),
                          nextStarTxtInUpgrade.get(), priceTxtInUpgrade.get()}) {
    SetText(t, {});
  }
  for (auto& cell : attributeCells) {
    if (cell) cell->ResetUI();
  }
  ShowStarUtil(starListGroup, 0);
  engine::Log::Info("ResetUI");
}

void StaffDetailPanel::ShowResting() {
  // The namespace is spelled out because the plain name would find this method and not the shared
  // function.
  if (staffView) Wiki::ShowResting(restTimeCountdown.get(), restIconGroup.get(), staffView->staffIDCurrent);
}

void StaffDetailPanel::LoadImage() {
  if (!staffView || !accessoriesPanel) return;
  const DataManager* data = Data();
  static const std::vector<int> none;
  // Uses the view's current id, since detailData may still hold the member opened before.
  SetPicture(bearImage.get(),
             PictureWearing(accessoriesPanel->_datas, staffView->staffIDCurrent, data ? data->accessoryEquip : none));
}

void StaffDetailPanel::CallApiToGet_StaffDetail(int staffId) {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Log::Info("CallApiToGet_StaffDetail");
  // Touches are blocked while the answer is on its way. Both callbacks open them again as their
  // first step, before any early return, or the screen would stay blocked.
  FurnitureView::StopTouching();
  engine::Ref<StaffDetailPanel> self(this);
  api->GetStaffDetail(
      staffId,
      [self, staffId](Staff::Detail answer) {
        FurnitureView::OpenTouching();
        // The player may have opened another member meanwhile.
        if (!self || (self->staffView && self->staffView->staffIDCurrent != staffId)) return;
        engine::Log::Info("CallApiToGet_StaffDetail DONE");
        self->detailData = std::move(answer);
        SetText(self->staffNameText.get(), self->detailData.name);
        SetText(self->descriptionText.get(), self->detailData.description);
        ShowStarUtil(self->starListGroup, self->detailData.star);
        self->Enable_Buttons();
        // Price and attributes are laid out only for a member who has been unlocked.
        if (!self->detailData.unlockedAt.empty()) self->Attribute_Setting();
        GameController::StaffController::StaffBase::SendEvent_StaffLevelUp(staffId, self->detailData.star);
      },
      [self](int, const std::string& message) {
        FurnitureView::OpenTouching();
        if (self && self->staffView) self->staffView->ShowRefusal(message);
      },
      true);
}

int StaffDetailPanel::UpgradePrice(const Staff::Detail& detail) {
  const DataManager* data = Data();
  // The ratio belongs to the star being bought, so a member with 2 stars pays by the ratio of star
  // 3.
  const float ratio = data != nullptr ? data->Staff_GetUpgradeRatioByStar(detail.star + 1) : 0.0f;
  // -1 means that there is no price: the label then shows a dash and the press shows a message
  // instead of asking.
  if (ratio <= 0) return -1;
  // Parts of a shell are dropped: 125 at a ratio of 1.5 is 187.5 and costs 187.
  return static_cast<int>(std::trunc(static_cast<double>(detail.upgradePrice) * ratio));
}

std::string StaffDetailPanel::ConfirmText(const std::string& name, int price) {
  return "Upgrade " + name + " for " + kShellSprite + Utilities::Formatter::ShortenNumber(static_cast<float>(price)) +
         "?";
}

void StaffDetailPanel::Attribute_Setting() {
  const int price = UpgradePrice(detailData);
  SetText(priceTxtInUpgrade.get(),
          price < 0 ? std::string("-")
                    : std::string(kShellSprite) + Utilities::Formatter::ShortenNumber(static_cast<float>(price)));
  // All cells are hidden first, since a member may have fewer attributes than the one shown
  // before.
  for (auto& cell : attributeCells) {
    if (cell) cell->gameObject->SetActive(false);
  }
  // Five stars is the top level. The upgrade parts are hidden and the cells get no next value.
  const bool max = detailData.star >= 5;
  for (auto& go : hideObjectsWhenMaxLevel) SetActive(go.get(), !max);
  if (!max) {
    SetText(currentStarTxtInUpgrade.get(), std::to_string(detailData.star));
    SetText(nextStarTxtInUpgrade.get(), std::to_string(detailData.star + 1));
  }
  const auto& current = detailData.attributes.currentAttributes;
  const auto& next = detailData.attributes.nextAttribute;
  for (std::size_t i = 0; i < current.size() && i < 2 && i < attributeCells.size(); ++i) {
    StaffAttributeCell* cell = attributeCells[i].get();
    if (cell == nullptr) continue;
    cell->gameObject->SetActive(true);
    // Current and next attributes are paired by position; where the next list is shorter, the cell
    // shows just the current value.
    cell->SetAttribute(current[i], !max && i < next.size() ? &next[i] : nullptr);
  }
  if (attRectContainer) {
    const bool one = current.size() == 1;
    const engine::Vector2 size = attRectContainer->sizeDelta();
    // Height and position go together: y is minus half the height, 250 with -125 for a single
    // attribute and 350 with -175 otherwise. Change one and the other must follow.
    attRectContainer->SetSizeDelta({size.x, one ? 250.0f : 350.0f});
    const engine::Vector2 at = attRectContainer->anchoredPosition();
    attRectContainer->SetAnchoredPosition({at.x, one ? -125.0f : -175.0f});
  }
}

void StaffDetailPanel::Enable_Buttons() {
  if (raiseWagesButton) raiseWagesButton->SetInteractable(true);
  if (replayIntroButton) {
    replayIntroButton->SetInteractable(true);
    // The chef's intro cannot be replayed from here, so the button is hidden for that member.
    replayIntroButton->gameObject->SetActive(detailData.id != static_cast<int>(StaffID::Chef));
  }
}

void StaffDetailPanel::Press_ButtonRaiseWages(engine::RectTransform* rect) {
  // Id 0 means that no detail has arrived yet, so there is nothing to upgrade.
  if (FurnitureView::IsInProcessing || detailData.id == 0) return;
  if (!detailData.canUnlockOrUpgrade) {
    // The button stays disabled until the next detail answer runs Enable_Buttons.
    if (raiseWagesButton) raiseWagesButton->SetInteractable(false);
    return;
  }
  engine::Ref<StaffDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (!self || !self->staffView) return;
    WikiView* view = self->staffView.get();
    const int price = UpgradePrice(self->detailData);
    if (price < 0) {
      view->ShowMessage(furnitureshop::kNoPrice);
      return;
    }
    const DataManager* data = Data();
    // Missing data is treated like too few shells. Having exactly the price is enough.
    if (data == nullptr || data->shell < price) {
      view->ShowWindow_NotEnoughShell();
      return;
    }
    const int id = self->detailData.id;
    // Id and price are captured by value, so the upgrade uses what the question named, even if the
    // detail is replaced while the window is open.
    view->ShowingConfirm_WithAction(ConfirmText(self->detailData.name, price), [self, id, price] {
      if (self) self->Upgrade(id, price);
    });
  });
}

void StaffDetailPanel::Upgrade(int staffId, int price) {
  APICaller* api = Api();
  if (api == nullptr) return;
  FurnitureView::StopTouching();
  engine::Ref<StaffDetailPanel> self(this);
  api->UpgradeStaff(
      staffId,
      [self, staffId, price](Staff::UpgradeStaff) {
        if (DataManager* data = Data()) {
          // Shells are taken only once the server has agreed, and even if the page has gone by
          // then. The new amount goes first and the old one second: 500 shells and a price of 120
          // pass 380 and 500.
          data->UpdateShell(data->shell - price, data->shell, Listener::ShellChangeAction::Spending);
        }
        // While the page exists, reloading its detail blocks touches again and opens them with its
        // answer. Without the page there is no reload, so they are opened here.
        if (!self) {
          FurnitureView::OpenTouching();
          return;
        }
        self->CallApiToGet_StaffDetail(staffId);
        // The list holds its own copy of the stars and must be fetched again to show the new one.
        if (self->allStaffPanel) self->allStaffPanel->LoadApi_Staff();
      },
      [self](int, const std::string& message) {
        FurnitureView::OpenTouching();
        if (self && self->staffView) self->staffView->ShowRefusal(message);
      });
}

void StaffDetailPanel::Press_ButtonReplayIntro(engine::RectTransform* rect) {
  // Taken now and captured by value, so the action needs neither the page nor its view when it
  // runs.
  const int id = staffView ? staffView->staffIDCurrent : 0;
  PressThen(replayIntroButton.get(), rect, [id] {
    if (IntroController* intros = Intros()) intros->ShowIntroByStaffIdForce(id);
  });
}

void StaffDetailPanel::ReceiveEventStaff_RestStateChanged(const StaffRestChange& change) {
  const auto [staffId, resting] = change;
  if (!staffView || staffId != staffView->staffIDCurrent || !Rests(staffId)) return;
  // A new rest looks up the timer and starts the countdown; the end of one just hides the group.
  if (resting) ShowResting();
  else SetActive(restIconGroup.get(), false);
}

// ---------------------------------------------------------------- accessory slots

void AccessoriesDetailItem::Start() {
  if (!_btnEquip) return;
  engine::Ref<AccessoriesDetailItem> self(this);
  _btnEquip->onClick.AddListener(this, [self] { if (self) self->OnEquip(); });
}

// Sets up the slot's number and icon but not its lock. ShowSlots follows with Lock or UnLock, then
// Equip or UnEquip.
void AccessoriesDetailItem::Init(int index, const std::string& icon) {
  _idx = index;
  if (noneState) noneState->SetState(0);
  if (_imgIcon) {
    _imgIcon->gameObject->SetActive(true);
    _imgIcon->sprite = icon;
  }
}

// Slot 0 takes the accessory off, so it has no icon and can be pressed whatever the player owns.
void AccessoriesDetailItem::NoneInit(int index) {
  _idx = index;
  _isLock = false;
  if (noneState) noneState->SetState(1);
  if (lockState) lockState->SetState(0);
  if (_imgIcon) _imgIcon->gameObject->SetActive(false);
  if (_btnEquip) _btnEquip->SetInteractable(true);
  SetActive(_uiEffect.get(), false);
}

void AccessoriesDetailItem::Lock() {
  _isLock = true;
  _isEquipped = false;
  SetActive(_uiEffect.get(), true);
  if (_btnEquip) _btnEquip->SetInteractable(false);
  if (lockState) lockState->SetState(1);
}

void AccessoriesDetailItem::UnLock() {
  // Must run before Equip or UnEquip, which do nothing while the slot is locked. They also switch
  // off the effect that is switched on here.
  _isLock = false;
  SetActive(_uiEffect.get(), true);
  if (_btnEquip) _btnEquip->SetInteractable(true);
  if (lockState) lockState->SetState(0);
}

void AccessoriesDetailItem::Equip() {
  if (_isLock) return;
  _isEquipped = true;
  SetActive(_uiEffect.get(), false);
  // Full strength marks the worn accessory; UnEquip dims owned but unworn ones to half.
  if (_imgIcon) _imgIcon->SetAlpha(1.0f);
}

void AccessoriesDetailItem::UnEquip() {
  if (_isLock) return;
  _isEquipped = false;
  SetActive(_uiEffect.get(), false);
  if (_imgIcon) _imgIcon->SetAlpha(0.5f);
}

void AccessoriesDetailItem::OnEquip() {
  // Only reports the slot's number. The look of the slot changes later, when the server has
  // accepted the choice.
  if (ClickActionCallBack) ClickActionCallBack(_idx);
}

// ---------------------------------------------------------------- the accessories page

void AccessoriesDetailPanel::OnEnable() { HearRests(this, listening_, true); }
void AccessoriesDetailPanel::OnDisable() { HearRests(this, listening_, false); }

void AccessoriesDetailPanel::InitData() {
  if (!staffDetailView) return;
  detailData = staffDetailView->GetDetailData();
  // The detail is copied from the detail page. Id 0 means that none was loaded there, and rest
  // messages and the countdown are then ignored here.
  hasDetail = detailData.id != 0;
  const DataManager* data = Data();
  static const std::vector<int> none;
  if (const AccesoriesStaffData* record = FindAccessoryRecord(_datas, detailData.id)) {
    if (!record->bearAvatar.empty()) SetPicture(bearImage.get(), record->bearAvatar.front());
  }
  SetPicture(bearImage.get(), PictureWearing(_datas, detailData.id, data ? data->accessoryEquip : none));
  SetText(staffNameText.get(), detailData.name);
  SetText(descriptionText.get(), detailData.description);
  ShowStarUtil(starListGroup, detailData.star);
  Enable_Buttons();
}

void AccessoriesDetailPanel::Enable_Buttons() {
  if (!replayIntroButton) return;
  replayIntroButton->SetInteractable(true);
  replayIntroButton->gameObject->SetActive(detailData.id != static_cast<int>(StaffID::Chef));
}

void AccessoriesDetailPanel::ShowResting() {
  if (hasDetail) Wiki::ShowResting(restTimeCountdown.get(), restIconGroup.get(), detailData.id);
}

void AccessoriesDetailPanel::ReceiveEventStaff_RestStateChanged(const StaffRestChange& change) {
  const auto [staffId, resting] = change;
  if (!hasDetail || staffId != detailData.id || !Rests(staffId)) return;
  if (resting) ShowResting();
  else SetActive(restIconGroup.get(), false);
}

void AccessoriesDetailPanel::Press_ButtonReplayIntro(engine::RectTransform* rect) {
  const int id = detailData.id;
  PressThen(replayIntroButton.get(), rect, [id] {
    if (IntroController* intros = Intros()) intros->ShowIntroByStaffIdForce(id);
  });
}

void AccessoriesDetailPanel::Show() {
  StaffBaseView::Show();
  // Comes before ShowResting, which needs the id and hasDetail set in it.
  InitData();
  const int staffId = staffView ? staffView->staffIDCurrent : 0;
  engine::Log::Info(fmt::format("[AccesorisDetailPanel] {0}", staffId));
  SetActive(restIconGroup.get(), false);
  ShowResting();
  // Slots made for an earlier member are kept and hidden; ShowSlots switches on as many as this
  // record needs.
  for (auto& item : _items) {
    if (item) item->gameObject->SetActive(false);
  }
  const AccesoriesStaffData* record = FindAccessoryRecord(_datas, staffId);
  if (record == nullptr) {
    engine::Log::Info(fmt::format("[AccesorisDetailPanel] {0}", staffId));
    return;
  }
  ShowSlots(*record);
}

void AccessoriesDetailPanel::ShowSlots(const AccesoriesStaffData& record) {
  const DataManager* data = Data();
  static const std::vector<int> none;
  const std::vector<int>& owned = data ? data->accessoryUnlock : none;
  const std::vector<int>& worn = data ? data->accessoryEquip : none;
  engine::Ref<AccessoriesDetailPanel> self(this);
  for (std::size_t i = 0; i < record.accessoriesId.size(); ++i) {
    // Slots are made only when the record has more than the page holds so far, and they are kept
    // for later members. Appending keeps a slot's place in the list equal to its number.
    if (i >= _items.size()) {
      if (!_trContent) break;
      engine::GameObject* copy = engine::Assets::Instantiate(kAccessorySlotPrefab, _trContent.get());
      if (copy == nullptr) break;
      copy->name = "Slot" + std::to_string(i);
      if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform)) {
        // Four slots are centred around zero: numbers 0 to 3 stand at -1.5, -0.5, 0.5 and 1.5
        // steps. A fifth would go to 2.5 steps.
        rect->SetAnchoredPosition({kSlotStep * (static_cast<float>(i) - 1.5f), 0});
      }
      _items.emplace_back(copy->GetComponent<AccessoriesDetailItem>());
    }
    AccessoriesDetailItem* slot = _items[i].get();
    if (slot == nullptr) continue;
    slot->gameObject->SetActive(true);
    slot->ClickActionCallBack = [self](int index) {
      if (self) self->OnItemClick(index);
    };
    const int id = record.accessoriesId[i];
    if (i == 0) {
      slot->NoneInit(0);
      // The plain look counts as worn when none of the member's other accessories is. The search
      // starts after slot 0 because that slot's own id may be in the worn list as well.
      const bool wearsAny = std::any_of(record.accessoriesId.begin() + 1, record.accessoriesId.end(), [&](int a) {
        return std::find(worn.begin(), worn.end(), a) != worn.end();
      });
      slot->_isEquipped = !wearsAny;
      continue;
    }
    slot->Init(static_cast<int>(i), i < record.icons.size() ? record.icons[i] : std::string());
    // Ownership is checked before wear, so an accessory the player does not own is locked even if
    // its id is in the worn list.
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) {
      slot->Lock();
      continue;
    }
    slot->UnLock();
    if (std::find(worn.begin(), worn.end(), id) != worn.end()) {
      slot->Equip();
      if (i < record.bearAvatar.size()) SetPicture(bearImage.get(), record.bearAvatar[i]);
    } else {
      slot->UnEquip();
    }
  }
}

void AccessoriesDetailPanel::OnItemClick(int index) {
  // One change at a time: presses are ignored until the server has answered the last one.
  if (equipping || index < 0) return;
  const int staffId = staffView ? staffView->staffIDCurrent : 0;
  const AccesoriesStaffData* record = FindAccessoryRecord(_datas, staffId);
  if (record == nullptr || static_cast<std::size_t>(index) >= record->accessoriesId.size()) return;
  APICaller* api = Api();
  if (api == nullptr) return;
  // Nothing changes before the server wears it.
  equipping = true;
  FurnitureView::StopTouching();
  engine::Ref<AccessoriesDetailPanel> self(this);
  // Both endings open touches before they test the page, then clear the flag; if either left it
  // set, the page would take no more presses.
  auto done = [self, staffId, index] {
    FurnitureView::OpenTouching();
    if (!self) return;
    self->equipping = false;
    self->Equipped(staffId, index);
  };
  auto refused = [self](int, const std::string& message) {
    FurnitureView::OpenTouching();
    if (!self) return;
    self->equipping = false;
    if (self->staffView) self->staffView->ShowRefusal(message);
  };
  // Slot 0 has nothing to put on, so it asks the server to undress the member, by staff id alone.
  if (index >= 1) api->EquipAccessory(record->accessoriesId[static_cast<std::size_t>(index)], staffId, done, refused);
  else api->UnEquipAccessory(staffId, done, refused);
}

void AccessoriesDetailPanel::Equipped(int staffId, int index) {
  // Looked up again with the captured id, because another member may be open by the time the
  // answer arrives.
  const AccesoriesStaffData* record = FindAccessoryRecord(_datas, staffId);
  if (record == nullptr) return;
  const std::size_t i = static_cast<std::size_t>(index);
  const int newId = record->accessoriesId[i];
  DataManager* data = Data();
  if (data != nullptr) {
    // This one list holds the worn ids of all members, so only an id that belongs to this record
    // may be taken out. With 11 and 21 worn and a record of 10, 11 and 12, choosing slot 2 removes
    // 11 and leaves 21 and 12.
    std::vector<int>& worn = data->accessoryEquip;
    // The member wears one look: the last of its ids in the list goes.
    for (auto it = worn.rbegin(); it != worn.rend(); ++it) {
      if (std::find(record->accessoriesId.begin(), record->accessoriesId.end(), *it) == record->accessoriesId.end())
        continue;
      engine::Log::Info(fmt::format("[Accessory] Remove {0} add {1}", *it, newId));
      // The base of a reverse iterator lies one place behind its element, hence the step forward
      // before erasing. Erasing makes the iterator unusable, so the loop must stop right after.
      worn.erase(std::next(it).base());
      break;
    }
    // The id of slot 0 is added like any other; PictureWearing then finds the plain look for it.
    worn.push_back(newId);
  }
  // The page shows it only while it still shows this member.
  if (staffView && staffView->staffIDCurrent == staffId) {
    for (auto& item : _items) {
      // Locked slots ignore this call and keep their look.
      if (item && item->gameObject->activeSelf()) item->UnEquip();
    }
    if (i < _items.size() && _items[i]) {
      // Slot 0 has no icon to brighten, so setting its flag is enough.
      if (i == 0) _items[i]->_isEquipped = true;
      else _items[i]->Equip();
    }
    if (i < record->bearAvatar.size()) SetPicture(bearImage.get(), record->bearAvatar[i]);
  }
  // The member in the restaurant changes look even when the page has moved on to someone else.
  if (Manager::StaffController* roster = Roster()) roster->ApplySkin(newId, staffId);
  engine::Log::Info(fmt::format("Appyly SKin {0} - {1}",
                                Utilities::EnumName(static_cast<StaffID>(staffId)), newId));
}

}  // namespace Wiki
