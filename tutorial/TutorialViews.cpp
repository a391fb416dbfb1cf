/*
 * Builds the story and intro views in code and enters them in the view catalogue. Registration
 * hands engine::Assets a builder under a name made from the view's id and adds that same name to
 * the catalogue. A story builder looks up its view in stories.json, which is read once and kept,
 * then lays out one picture and one message per beat, a tap area and a speech box. The special
 * customers' dialogs do not use that file; they get one speech box for each speaker.
 */
#include "tutorial/TutorialViews.h"

#include <map>
#include <string>

#include "engine/Assets.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "tutorial/IntroViews.h"
#include "tutorial/TutorialContent.h"

using engine::GameObject;
using engine::Vector2;
using namespace ViewBuilder;

namespace Intro {

namespace {

struct StoryFile {
  std::vector<Story> stories;
  static auto Fields() { return std::tuple{engine::json::Field("stories", &StoryFile::stories)}; }
};

// Reads the file on the first call and keeps the result for the rest of the run. If reading
// throws, the error is logged and the map stays empty; later calls do not try again, and every
// view is then built without pictures or messages.
const std::map<int, Story>& Stories() {
  static const std::map<int, Story> stories = [] {
    std::map<int, Story> out;
    try {
      StoryFile file = engine::json::ReadPlain<StoryFile>(tutorialcontent::FileText("stories.json"));
      // emplace does not overwrite, so if two stories in the file have the same view id, the first
      // one is kept.
      for (Story& story : file.stories) out.emplace(story.view, std::move(story));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Tutorials: the stories file stories.json cannot be read: ") + e.what());
    }
    return out;
  }();
  return stories;
}

// Canvas units, portrait (1080 x 1920 reference). A story covers the screen
// with its pictures; its speech box sits along the bottom edge.
constexpr float kFrameInterval = 0.4f;
const TextStyle kSpeech{.alignment = engine::TextAnchor::UpperLeft, .color = engine::Color{0.15f, 0.12f, 0.1f, 1}};

// A button that takes taps over its area and draws nothing.
engine::Button* TapArea(const char* name, engine::Transform* parent, Vector2 position, Vector2 size) {
  engine::Button* button = MakeButton(name, parent, position, size, "");
  // The image stays on the object with alpha 0 instead of being removed, so the button keeps its
  // area while nothing is seen.
  if (auto* face = button->gameObject->GetComponent<engine::Image>()) face->SetColor({1, 1, 1, 0});
  return button;
}

// A picture over the whole view that flips through its frames.
GameObject* AnimatedPicture(const char* name, engine::Transform* parent, const std::vector<std::string>& frames) {
  GameObject* go = Stretch(name, parent);
  // The first frame is set at once, so a picture is there before the animation changes it. An
  // empty frame list gives an empty picture name, as front() on an empty vector is undefined.
  engine::Image* image = AddPicture(go, frames.empty() ? std::string() : frames.front(), false);
  auto* animation = go->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  animation->sprites = frames;
  animation->interval = kFrameInterval;
  animation->img = image;
  return go;
}

// The speech box: its panel, the label the text types into, the arrow shown
// once the text is complete and its next button over the whole box.
DialogView* SpeechBox(const char* name, engine::Transform* parent, Vector2 position, const char* panel,
                      const std::string& speaker = {}) {
  // Positions are offsets from the box's centre. The box is 440 high, so its top is at 220; the
  // speaker label covers 145 to 205 and the text 120 down to -160, which keeps them from
  // overlapping.
  GameObject* go = Child(name, parent, position, {1000, 440});
  AddPicture(go, panel, false);
  auto* box = go->AddComponent<DialogView>();
  box->btnNextDialog = TapArea("BtnNextDialog", go->transform, {0, 0}, {1000, 440});
  if (!speaker.empty()) Label("Speaker", go->transform, {-250, 175}, {460, 60}, 40, speaker, kSpeech);
  box->textComponent = Label("Text", go->transform, {0, -20}, {900, 280}, 44, "", kSpeech);
  box->maxLines = 4;
  // The typewriter sits on the label's own object, and the box keeps pointers to both. The label
  // starts empty because its text arrives through the typewriter.
  auto* writer = box->textComponent->gameObject->AddComponent<TextTypewriter>();
  writer->label = box->textComponent;
  box->typewriterMessage = writer;
  box->arrowForMessage = Picture("Arrow", go->transform, {440, -170}, {60, 60}, "dialog_arrow")->gameObject;
  box->arrowForMessage->SetActive(false);
  return box;
}

// A story view: its pictures (one per message), a tap-anywhere button that
// advances the beats without text, and the speech box.
template <class View>
View* BuildStory(GameObject& root, ViewId id) {
  // Picture i belongs to message i, so both loops must walk the same beats in the same order. A
  // view without a story still gets its tap area and speech box.
  StretchRect(RectOf(&root));
  auto* view = AddView<View>(root);
  AddPicture(&root, "story_background", true);
  GameObject* pictures = Stretch("Pictures", root.transform);
  auto* content = pictures->AddComponent<StateView>();
  const Story* story = FindStory(id);
  if (story != nullptr) {
    for (std::size_t i = 0; i < story->beats.size(); ++i) {
      const StoryBeat& beat = story->beats[i];
      const std::string name = "Picture" + std::to_string(i);
      // Sub-pictures take precedence: a beat that has them ignores its frames. They go into a
      // group with its own StateView, so the beat still counts as one child of Pictures.
      if (beat.subPictures.empty()) {
        AnimatedPicture(name.c_str(), pictures->transform, beat.frames);
        continue;
      }
      GameObject* group = Stretch(name.c_str(), pictures->transform);
      group->AddComponent<StateView>();
      for (std::size_t j = 0; j < beat.subPictures.size(); ++j)
        AnimatedPicture(("Part" + std::to_string(j)).c_str(), group->transform, beat.subPictures[j]);
    }
    // A beat without text still adds its empty string. Skipping it would shift the later messages
    // against their pictures.
    for (const StoryBeat& beat : story->beats) view->_RawMessages.push_back(beat.text);
  }
  view->svContent = content;
  engine::Button* tap = TapArea("BtnTapToContinue", root.transform, {0, 0}, {1080, 1920});
  OnClick(tap, view, [view] { view->ShowMessage(); });
  view->dialogView = SpeechBox("Dialog", root.transform, {0, -700}, "dialog_panel");
  return view;
}

void BuildPrepRumbleIntro(GameObject& root) {
  auto* view = BuildStory<IntroPrepRumbleView>(root, ViewId::Tutorial_MiniGame);
  // The button spans -435 to -325 in height, just above the speech box, whose top edge is at -700
  // + 220 = -480.
  view->btnNext = MakeButton("BtnNext", root.transform, {380, -380}, {260, 110}, "Next");
}

// Speaker states of the special-customer dialogs: 0 the restaurant's own
// speaker, then the customers in the order of their states.
constexpr const char* kSpeakers[] = {"Captain", "Skipper", "Tom Dravsy", "Brutus", "Cranky Inky", "Greedy Crowley",
                                     "Diva Daisy"};

void BuildSpecialCustomerDialog(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<IntroSpecialCustomerDialog>(root);
  AddPicture(Stretch("Shade", root.transform), "tutorial_shade", true)->SetColor({0, 0, 0, 0.55f});
  GameObject* states = Stretch("Speakers", root.transform);
  view->dialogState = states->AddComponent<StateView>();
  // The bound has to equal the number of entries in kSpeakers. State 0 has its portrait on the
  // left, the others on the right, and dialogViews[i] is the box inside state i.
  for (int i = 0; i < 7; ++i) {
    const std::string name = "Speaker" + std::to_string(i);
    GameObject* state = Stretch(name.c_str(), states->transform);
    Picture("Portrait", state->transform, {i == 0 ? -300.0f : 300.0f, -240}, {420, 420},
            "speaker_portrait_" + std::to_string(i));
    view->dialogViews.emplace_back(SpeechBox("Dialog", state->transform, {0, -700}, "dialog_panel", kSpeakers[i]));
  }
}

// An id listed here is registered with the plain story builder. Its pictures and messages still
// have to be in the stories file under the same number.
constexpr ViewId kPictureIntros[] = {
    ViewId::IntroStaffView_Sailor,          ViewId::IntroStaffView_Sweeper,         ViewId::IntroStaffView_GusTheServer,
    ViewId::IntroStaffView_Cashier,         ViewId::IntroStaffView_Influencer,      ViewId::IntroSCustomer_Skipper_Commic,
    ViewId::IntroSCustomer_DivaDaisy_Commic, ViewId::IntroSCustomer_Dravsy_Commic,  ViewId::IntroSCustomer_Cranky_Commic,
    ViewId::IntroSCustomer_Bully_Commic,    ViewId::IntroSCustomer_Greedy_Commic,
    ViewId::IntroSCustomer_GullyThePostBird_Commic, ViewId::IntroSCustomer_Owlbert_Commic};

// Used for both the prefab and its catalogue entry, so the two cannot differ. Id 30001 gives
// "TutorialView_30001".
std::string PrefabName(ViewId id) { return "TutorialView_" + std::to_string(static_cast<int>(id)); }

}  // namespace

DialogView* MakeSpeechBox(const char* name, engine::Transform* parent, engine::Vector2 position) {
  return SpeechBox(name, parent, position, "dialog_panel");
}

// The pointer leads into the map kept by Stories(), which does not change after loading, so
// callers may hold on to it.
const Story* FindStory(ViewId view) {
  auto it = Stories().find(static_cast<int>(view));
  return it == Stories().end() ? nullptr : &it->second;
}

}  // namespace Intro

namespace {
// Not the AddView<View>(root) used by the builders, which adds a component; this one registers a
// prefab and lists it.
void AddView(Utilities::UI_Manager_System::ViewAssets& assets, ViewId id, engine::Assets::Builder build) {
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::PrefabName(id), std::move(build));
  assets.views.push_back({id, Intro::PrefabName(id)});
}
}  // namespace

void RegisterOpeningStoryView(Utilities::UI_Manager_System::ViewAssets& assets) {
  AddView(assets, ViewId::StoryLineViewBeginning, [](GameObject& root) {
    Intro::BuildStory<Intro::BeginningStoryLineView>(root, ViewId::StoryLineViewBeginning);
  });
}

void RegisterTutorialViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  using namespace Intro;
  auto add = [&assets](ViewId id, engine::Assets::Builder build) { AddView(assets, id, std::move(build)); };
  add(ViewId::Tutorial_MiniGame, BuildPrepRumbleIntro);
  // The id is captured by value because the builder outlives this loop, and the builder's only
  // argument is the root.
  for (ViewId id : kPictureIntros) add(id, [id](GameObject& root) { BuildStory<IntroBaseView>(root, id); });
  for (const SpecialCustomerDialog& dialog : IntroSpecialCustomerDialog::All())
    add(dialog.view, BuildSpecialCustomerDialog);
}
