#pragma once
// The wiki's staff panels: the paged grid of eight picture cells the staff
// list and the customer pages share, the staff list with its accessory
// pictures and rest badges, a member's detail (attributes now and at the
// next star, raising wages for shells, the rest countdown, the intro
// replay) and the member's accessories.
//
// Nothing changes before the server says so: a raise lowers the shells
// only once the server took it, and an accessory is worn (on the page, in
// the local list and by the bear in the restaurant) only once the server
// wears it; a refusal leaves everything as it was and shows the server's
// message. Every answer, refused or not, releases the shops' busy flag.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "server/Records/StaffRecords.h"
#include "wiki/WikiView.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class StateView;
struct StaffRestChange;

namespace Wiki {

class AccessoriesDetailPanel;
class AllStaffPanel;

enum class ItemType : int { Staff = 0, CustomerNormal = 1, CustomerSpecial = 2 };

struct AllPagePanel_ButtonData {
  int id = 0;
  std::string name;
  std::string image;  // the server's picture URL, not shown
  bool is_locked = false;
  int star = 0;
  std::string spriteImg;  // the picture to show, when known
  ItemType itemType = ItemType::Staff;
};

// One member's accessories: per slot its id, icon and the member's picture
// wearing it. Slot 0 is the no-accessory slot with the plain picture.
struct AccesoriesStaffData {
  int staffId = 0;
  std::vector<int> accessoriesId;
  std::vector<std::string> icons;
  std::vector<std::string> bearAvatar;
};

// The record of a staff id (never found by position); null without one.
const AccesoriesStaffData* FindAccessoryRecord(const std::vector<AccesoriesStaffData>& records, int staffId);
// The member's picture: the plain look, replaced in record order by the
// look of each accessory the list holds (the last one wins). Empty without
// a record.
std::string PictureWearing(const std::vector<AccesoriesStaffData>& records, int staffId,
                           const std::vector<int>& equipped);

// Star i shown exactly when i < number.
void ShowStarUtil(const std::vector<engine::Ref<engine::GameObject>>& stars, int number);

class AllPagePanel_Button : public engine::Component {
 public:
  static constexpr float ButtonAnimTime = 0.05f;

  std::function<void(const AllPagePanel_ButtonData&)> onButtonPressed;
  engine::Ref<engine::Image> bearImage;
  engine::Ref<engine::GameObject> lockIcon;
  std::vector<engine::Ref<engine::GameObject>> starListGroup;
  engine::Ref<AccessoriesDetailPanel> accessoriesPanel;
  AllPagePanel_ButtonData data;
  bool hasData = false;
  engine::Ref<engine::Button> _btn;

  void Start() override;
  virtual void SetupForItem(const AllPagePanel_ButtonData& item);
  virtual void Press_ButtonStaffDetail();
  void LoadImage();
  void HideAllDetails();
  void ShowLockIcon(bool shown);
  // Whether the cell shows the entry as locked: its server flag, and for a
  // special customer also until its intro comic was seen on this device.
  static bool IsLocked(const AllPagePanel_ButtonData& item);

  static void SendEventStaff_ChangeToRestState(int staffId, bool isResting);
};

class ShowStaffDetail_Button : public AllPagePanel_Button {
 public:
  engine::Ref<AllStaffPanel> allStaffPanel;
  engine::Ref<engine::GameObject> restAttributeGo;

  void OnEnable() override;
  void OnDisable() override;
  void SetupForItem(const AllPagePanel_ButtonData& item) override;
  void Press_ButtonStaffDetail() override;
  void ReceiveEventStaff_RestStateChanged(const StaffRestChange& change);

 private:
  bool listening_ = false;
};

class AllPagePanel : public StaffBaseView {
 public:
  static constexpr int PageSize = 8;

  int totalPage = 0;
  int currentPage = 0;
  bool lastPageShowed = false;
  bool isFirstPageCanGoPrevSub = false;
  engine::Ref<engine::GameObject> backPageBtn;
  engine::Ref<engine::GameObject> nextPageBtn;
  std::vector<engine::Ref<AllPagePanel_Button>> detailButtons;
  std::vector<AllPagePanel_ButtonData> items;

  void Show() override;
  virtual void OnButtonPressed(const AllPagePanel_ButtonData&) {}
  virtual void ShowAll_StaffButton(const std::vector<AllPagePanel_ButtonData>& list);

  void SplitPageByCurrentPageIndex();
  std::vector<AllPagePanel_ButtonData> GetPage(const std::vector<AllPagePanel_ButtonData>& list) const;
  void SplitPage(const std::vector<AllPagePanel_ButtonData>& page);
  void PreviousPageBtnChecking();
  void NextPageBtnChecking();
  void PreviousAndNextBtnChecking();
  void GoToNextPage();
  void GoToPreviousPage();
  void DoShowingNextPage();
  void DoShowingPreviousPage();
  void ShowTheFirstPage();
  void ShowTheLastPage();
  void ShowNextArrow(bool on);
  void ShowPreviousArrow(bool on);
  void CalculateTotalPage(int count);
  void HideAllItemButtons();
  void ResetLastPageShowed() { lastPageShowed = false; }
};

class AllStaffPanel : public AllPagePanel {
 public:
  engine::Ref<WikiView> staffView;
  std::vector<Staff::StaffData> dataStaffs;

  void Init() override;
  void LoadApi_Staff();
  // The cell records of a staff answer, in server order.
  static std::vector<AllPagePanel_ButtonData> CellsOf(const std::vector<Staff::StaffData>& staffs);
};

class StaffAttributeCell : public engine::Component {
 public:
  engine::Ref<engine::Text> attDescTxt;
  engine::Ref<engine::Text> attValueCurrentToNewTxt;
  engine::Ref<engine::Text> changeOfAttValueTxt;
  engine::Ref<engine::Image> attributeImage;
  std::string decreaseCookingTime = "attribute_cooking_time";
  std::string increaseWorkCleanTime = "attribute_work_time";
  std::string decreaseRestTime = "attribute_rest_time";
  std::string increaseCustomerFlow = "attribute_customer_flow";
  std::string increaseLuck = "attribute_luck";
  std::string increaseOfflineEarningRate = "attribute_offline_earning";

  void SetAttribute(const Staff::DetailAttribute& current, const Staff::DetailAttribute* next);
  void ResetUI();

  // The texts of one attribute: the value shown (or "now -> next") and the change.
  struct Texts {
    std::string value;
    std::string change;
    bool hasChange = false;  // false leaves the change text as it was
  };
  static Texts TextsOf(const Staff::DetailAttribute& current, const Staff::DetailAttribute* next);
};

class RestTimeCountdown : public engine::Component {
 public:
  engine::Ref<engine::Text> countdownText;
  float currentTime = 0;
  engine::RoutineHandle _countDownHandle;

  // Counts down from startTime - 1, once a second; a running countdown is
  // stopped first, so one countdown runs at a time.
  void StartCountDown(float startTime, const std::string& staffName);
  void UpdateTimerUI();
  void TimerEnded();

 private:
  engine::Routine CountDown();
};

// The rest display for a member: the server (3), the sweeper (4) and the
// influencer (6) count down the rest of their break while resting.
void ShowResting(RestTimeCountdown* countdown, engine::GameObject* restGroup, int staffId);

class StaffDetailPanel : public StaffBaseView {
 public:
  engine::Ref<engine::CanvasGroup> allStaffCg;
  engine::Ref<WikiView> staffView;
  engine::Ref<AllStaffPanel> allStaffPanel;
  engine::Ref<engine::Text> staffNameText, descriptionText;
  engine::Ref<engine::Text> currentStarTxtInUpgrade, nextStarTxtInUpgrade, priceTxtInUpgrade;
  engine::Ref<engine::Button> raiseWagesButton, replayIntroButton;
  engine::Ref<engine::GameObject> upgradeGroup;
  engine::Ref<engine::Image> bearImage;
  std::vector<engine::Ref<engine::GameObject>> starListGroup;
  Staff::Detail detailData;
  std::vector<engine::Ref<engine::GameObject>> hideObjectsWhenMaxLevel;
  engine::Ref<engine::GameObject> restIconGroup;
  engine::Ref<engine::RectTransform> attRectContainer;
  std::vector<engine::Ref<StaffAttributeCell>> attributeCells;
  engine::Ref<RestTimeCountdown> restTimeCountdown;
  engine::Ref<AccessoriesDetailPanel> accessoriesPanel;

  void OnEnable() override;
  void OnDisable() override;
  void Show() override;
  void ResetUI();
  void ShowResting();
  void LoadImage();
  void CallApiToGet_StaffDetail(int staffId);
  void Attribute_Setting();
  void Enable_Buttons();
  const Staff::Detail& GetDetailData() const { return detailData; }
  void Press_ButtonRaiseWages(engine::RectTransform* rect);
  void Press_ButtonReplayIntro(engine::RectTransform* rect);
  void ReceiveEventStaff_RestStateChanged(const StaffRestChange& change);

  // The price of the next star: the base price times the ratio of the next
  // star, truncated; -1 when the game's configuration has no ratio for it.
  static int UpgradePrice(const Staff::Detail& detail);
  static std::string ConfirmText(const std::string& name, int price);

 private:
  void Upgrade(int staffId, int price);
  bool listening_ = false;
};

class AccessoriesDetailItem : public engine::Component {
 public:
  std::function<void(int)> ClickActionCallBack;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<StateView> noneState;
  engine::Ref<StateView> lockState;
  engine::Ref<engine::Button> _btnEquip;
  engine::Ref<engine::GameObject> _uiEffect;
  int _idx = -1;
  bool _isLock = false;
  bool _isEquipped = false;

  void Start() override;
  void Init(int index, const std::string& icon);
  void NoneInit(int index);
  void Lock();
  void UnLock();
  void Equip();
  void UnEquip();
  void OnEquip();
};

// The prefab every accessory slot is a copy of, and the distance between two slots.
inline constexpr const char* kAccessorySlotPrefab = "WikiAccessorySlot";
inline constexpr float kSlotStep = 230.0f;

class AccessoriesDetailPanel : public StaffBaseView {
 public:
  engine::Ref<WikiView> staffView;
  engine::Ref<StaffDetailPanel> staffDetailView;
  std::vector<AccesoriesStaffData> _datas;
  engine::Ref<engine::Transform> _trContent;
  std::vector<engine::Ref<AccessoriesDetailItem>> _items;
  engine::Ref<engine::Text> staffNameText, descriptionText;
  engine::Ref<engine::Image> bearImage;
  std::vector<engine::Ref<engine::GameObject>> starListGroup;
  engine::Ref<engine::Button> replayIntroButton;
  engine::Ref<RestTimeCountdown> restTimeCountdown;
  engine::Ref<engine::GameObject> restIconGroup;
  Staff::Detail detailData;
  bool hasDetail = false;
  bool equipping = false;  // an equip or unequip is waiting for the server

  void OnEnable() override;
  void OnDisable() override;
  void Show() override;
  void InitData();
  void Enable_Buttons();
  void ShowResting();
  void ReceiveEventStaff_RestStateChanged(const StaffRestChange& change);
  void Press_ButtonReplayIntro(engine::RectTransform* rect);
  void OnItemClick(int index);

 private:
  void ShowSlots(const AccesoriesStaffData& record);
  void Equipped(int staffId, int index);
  bool listening_ = false;
};

// The accessory records of content/wiki/ (empty, with an error, when they cannot be read).
const std::vector<AccesoriesStaffData>& DefaultAccessoryRecords();
// Reads the text of an accessory file; a fault names the record that is wrong.
std::vector<AccesoriesStaffData> ReadAccessoryRecords(std::string_view text);

}  // namespace Wiki
