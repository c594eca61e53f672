/*
 * Tests the tutorial window: a frameless, stay-on-top window over a given frame that draws one
 * lesson screen at a time from a TutorialState and a set of TutorialLayers. The screens show a
 * demo desktop of three coloured groups, hotkey views for the layout and group chords, a row of
 * text bubbles and end buttons. The fixture records the owner's intents in `told` and `recorded`.
 * The layout-chord intent hands the chord back through setKeyCombo, as an owner would, and the
 * closed intent destroys the view. Visibility is checked by object name, and colours by grabbing
 * the window after flushing layout requests.
 */
#include "app/views/TutorialWindow.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/views/BubbleRow.h"
#include "app/views/LargeButton.h"
#include "app/views/TutorialPainter.h"
#include "app/views/TutorialScreen.h"
#include "keyboard/HotkeyRecordingLink.h"
#include "platform/xkb/XkbKeyTable.h"
#include "preferences/views/HotkeyView.h"
#include "views/DocsScreenshot.h"

namespace tilora::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kOption = ClassicModifiers::option;
constexpr std::uint32_t kCommand = ClassicModifiers::command;

// Counts up on begin and down on end, so 0 means every recording started has ended; no chord is
// reported as taken, so any recorded chord is accepted.
class CountingLink : public HotkeyRecordingLink {
 public:
  void beginRecording() override { ++recording; }
  void endRecording() override { --recording; }
  bool isTakenByAnotherProgram(const KeyChord&) const override { return false; }

  int recording = 0;
};

// A screen of the lesson: the state drawn and the layers it is drawn with.
struct Screen {
  const char* name;
  TutorialState state;
  TutorialLayers layers;
};

// Takes the state by value and replaces only its texts.
TutorialState withTexts(TutorialState state, Texts texts) {
  state.texts = std::move(texts);
  return state;
}

// The three states add flags as the lesson moves on: layout started, layout ended, then group
// started.
const TutorialState kLayoutStarted{.startLayout = true};
const TutorialState kGroupIntroduction{.startLayout = true, .endLayout = true};
const TutorialState kGroupStarted{.startLayout = true, .endLayout = true, .startGroup = true};

Screen welcome() {
  return {
      "welcome", TutorialState{}, {.mockWindow = true, .welcomeText = true, .layoutChord = true}};
}

Screen layoutLesson() {
  return {"layout",
          withTexts(kLayoutStarted, {"Hold", "shift", "and press up arrow.", TutorialSigns::up}),
          {.inLayoutMode = true,
           .dimming = true,
           .mockWindow = true,
           .outline = true,
           .guidePicture = true,
           .layoutTexts = true}};
}

Screen layoutDone() {
  return {
      "layout-done",
      withTexts(kLayoutStarted, {"You've learned how to move the window, press enter to continue.",
                                 TutorialSigns::spacedReturn}),
      {.mockWindow = true, .layoutTexts = true}};
}

Screen groupIntroduction() {
  return {
      "group-intro",
      kGroupIntroduction,
      {.demoDesktop = true, .layoutTexts = true, .groupIntroduction = true, .groupChord = true}};
}

// The panel open with the second red window selected.
Screen groupLesson() {
  TutorialState state = withTexts(kGroupStarted, {"Press right arrow x2.", TutorialSigns::right});
  // Selects the second window of the demo desktop.
  state.windowIndex = 1;
  state.showGroupList = true;
  return {"group",
          state,
          {.demoDesktop = true,
           .layoutTexts = true,
           .panelBackdrop = true,
           .groupTexts = true,
           .mockPanel = true}};
}

Screen finished() {
  TutorialState state = kGroupStarted;
  state.endGroup = true;
  return {"finished", state, {.layoutTexts = true, .endButtons = true}};
}

// The demo desktop: a red, a green and a blue group.
std::vector<std::vector<DemoWindow>> demoWindows() {
  return {{{0, {0.2, 0.1, 0.3, 0.5}}, {0, {0.6, 0.2, 0.3, 0.5}}, {0, {0.01, 0.01, 0.5, 0.95}}},
          {{1, {0.5, 0.5, 0.5, 0.45}}, {1, {0.01, 0.3, 0.4, 0.65}}},
          {{2, {0.6, 0.2, 0.3, 0.4}}, {2, {0.25, 0.25, 0.5, 0.5}}, {2, {0.01, 0.3, 0.4, 0.65}}}};
}

class TutorialWindowTest : public ::testing::Test {
 protected:
  ~TutorialWindowTest() override {
    // Flushes DeferredDelete after the reset so objects the view queued with deleteLater are
    // destroyed while `keys` and `link`, which the view was given pointers to, still exist.
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void open(std::optional<KeyChord> keyCombo, Rect frame = {0, 0, 1024, 720}) {
    // The content keeps pointers to the fixture's key table and link, which live as long as the
    // fixture.
    view = std::make_unique<TutorialWindow>(
        frame,
        TutorialView::Content{.screen = frame.size(),
                              .windows = demoWindows(),
                              .keyCombo = std::move(keyCombo),
                              .groupKeyCombo = {"Tab", kCommand},
                              .keyTable = &keys,
                              .recording = &link},
        TutorialView::Intents{.close = [this] { told.push_back("close"); },
                              .restart = [this] { told.push_back("restart"); },
                              .layoutChordRecorded =
                                  [this](std::optional<KeyChord> chord) {
                                    recorded.push_back(chord);
                                    view->setKeyCombo(chord);
                                  },
                              .closed =
                                  [this] {
                                    told.push_back("closed");
                                    // The view is destroyed from inside its own intent; afterwards
                                    // `view` is null.
                                    view.reset();
                                  }});
    view->show();
  }

  void show(const Screen& screen) { view->render(screen.state, screen.layers); }

  template <typename Widget = QWidget>
  Widget* find(const char* name) {
    // Searches the whole window tree by object name. A missing widget adds a non-fatal failure and
    // returns null.
    auto* found = view->window().findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
  }

  // Shown: the widget and every parent up to the window.
  bool seen(const char* name) {
    QWidget* widget = find(name);
    return widget != nullptr && widget->isVisibleTo(&view->window());
  }

  // Lays the window out as the event loop would before painting: each pass
  // settles one level of nested layouts.
  void settle() {
    // Four passes settle layouts nested at most four levels deep.
    for (int level = 0; level < 4; ++level) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
  }

  QImage picture() {
    settle();
    return view->window().grab().toImage();
  }

  // The colour at a point given in fractions of the window.
  QColor at(const QImage& image, qreal x, qreal y) {
    // Fractions are truncated to pixels: x = 0.1 on a 1024-wide image gives column 102.
    return image.pixelColor(static_cast<int>(x * image.width()),
                            static_cast<int>(y * image.height()));
  }

  // Each screen at 1280×800, for the user guide.
  void saveScreenshots() {
    open(KeyChord{"l", kControl | kOption}, {0, 0, 1280, 800});
    for (const Screen& screen : {welcome(), layoutLesson(), layoutDone(), groupIntroduction(),
                                 groupLesson(), finished()}) {
      show(screen);
      settle();
      EXPECT_TRUE(saveDocsScreenshot(
          view->window(), QStringLiteral("tutorial-%1").arg(QString::fromLatin1(screen.name))));
    }
  }

  XkbKeyTable keys;
  CountingLink link;
  std::unique_ptr<TutorialWindow> view;
  Texts told;
  std::vector<std::optional<KeyChord>> recorded;
};

TEST_F(TutorialWindowTest, IsAFramelessWindowAboveTheOthersOverTheFrameGiven) {
  open(KeyChord{"l", kControl | kOption});

  TutorialScreen& window = view->window();
  EXPECT_EQ(window.geometry(), QRect(0, 0, 1024, 720));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(TutorialWindowTest, TheWelcomeScreenShowsTheMockWindowTheWelcomeAndTheLayoutHotkey) {
  open(KeyChord{"l", kControl | kOption}, {0, 0, 1280, 800});
  show(welcome());
  const QImage image = picture();

  // The lights of the mock window's title bar, drawn 2.5 px from its frame.
  EXPECT_EQ(image.pixelColor(320 + 2 + 8 + 5, 200 + 2 + 13), TutorialColours::red);
  EXPECT_EQ(image.pixelColor(320 + 2 + 26 + 5, 200 + 2 + 13), TutorialColours::yellow);
  EXPECT_EQ(image.pixelColor(320 + 2 + 44 + 5, 200 + 2 + 13), TutorialColours::green);
  EXPECT_EQ(find<QLabel>("welcomeText")->text().toStdString(),
            "\nWelcome to Tilora tutorial.\n\npress shortcut keys to enter layout mode:\n");
  EXPECT_TRUE(seen("welcomeText"));
  EXPECT_TRUE(seen("layoutChord"));
  auto* chord = find<HotkeyView>("layoutChord");
  EXPECT_FALSE(chord->isEnabled());
  // Control with option shows as "Ctrl+Alt+L".
  EXPECT_EQ(chord->text().toStdString(), "Ctrl+Alt+L");
  EXPECT_EQ(chord->size(), QSize(400, 80));
  EXPECT_FALSE(seen("recordPrompt"));
  for (const char* hidden : {"groupIntroduction", "groupChord", "bubbles", "closeButton"}) {
    EXPECT_FALSE(seen(hidden)) << hidden;
  }
}

TEST_F(TutorialWindowTest, TheLayoutLessonDimsTheWallpaperOutlinesTheMockWindowAndShowsTheTexts) {
  open(KeyChord{"l", kControl | kOption});
  show(welcome());
  const QImage before = picture();
  show(layoutLesson());
  const QImage lesson = picture();
  show(layoutDone());
  const QImage done = picture();

  const QColor wallpaper = at(before, 0.1, 0.5);
  // The wallpaper point falls below half its lightness during the lesson and comes back unchanged
  // once the lesson is done.
  EXPECT_LT(at(lesson, 0.1, 0.5).lightness(), wallpaper.lightness() / 2);
  EXPECT_EQ(at(done, 0.1, 0.5), wallpaper);
  // The dashed outline runs inside the mock window's left edge.
  int blue = 0;
  // Counts pixels of exactly the outline blue in column 261 over rows 200 to 539; more than 100 of
  // those 340 rows must be blue.
  for (int y = 200; y < 540; ++y) blue += lesson.pixelColor(261, y) == TutorialColours::blue;
  EXPECT_GT(blue, 100);
  EXPECT_EQ(done.pixelColor(261, 300), before.pixelColor(261, 300));
  // The guide picture in the mock window's middle.
  int changed = 0;
  // A 128 × 128 square around (514, 362) is compared between the lesson and the done screen; more
  // than 2000 of its 16384 pixels must differ.
  for (int y = 362 - 64; y < 362 + 64; ++y) {
    for (int x = 514 - 64; x < 514 + 64; ++x) changed += lesson.pixel(x, y) != done.pixel(x, y);
  }
  EXPECT_GT(changed, 2000);
  EXPECT_EQ(find<BubbleRow>("bubbles")->texts(),
            (QStringList{"You've learned how to move the window, press enter to continue.",
                         QStringLiteral(" \u23CE ")}));
  EXPECT_TRUE(seen("bubbles"));
  EXPECT_FALSE(seen("welcomeText"));
  EXPECT_FALSE(seen("layoutChord"));
}

TEST_F(TutorialWindowTest, TheBubblesFollowTheTextsOneEach) {
  open(KeyChord{"l", kControl | kOption});
  show(layoutLesson());
  EXPECT_EQ(find<BubbleRow>("bubbles")->texts(),
            (QStringList{"Hold", "shift", "and press up arrow.", QStringLiteral("\u2191")}));

  show(layoutDone());
  EXPECT_EQ(find<BubbleRow>("bubbles")->texts().size(), 2);

  // With no texts the whole bubble row is hidden.
  show({"empty", withTexts(kLayoutStarted, {}), {.layoutTexts = true}});
  EXPECT_FALSE(seen("bubbles"));
}

TEST_F(TutorialWindowTest, TheGroupIntroductionShowsTheDemoDesktopAndTheGroupChord) {
  open(KeyChord{"l", kControl | kOption});
  show(groupIntroduction());
  const QImage image = picture();

  EXPECT_EQ(at(image, 0.95, 0.9), TutorialColours::green);
  // The white outline inside the green window's left edge.
  EXPECT_EQ(image.pixelColor(514, 580), QColor(Qt::white));
  EXPECT_TRUE(seen("groupIntroduction"));
  EXPECT_TRUE(find<QLabel>("groupIntroduction")
                  ->text()
                  .startsWith("\nNow let's take a look at a major feature update -- Working "
                              "Group.\n\nIf you often switch"));
  auto* chord = find<HotkeyView>("groupChord");
  EXPECT_TRUE(seen("groupChord"));
  EXPECT_FALSE(chord->isEnabled());
  // The command modifier shows as "Super+Tab".
  EXPECT_EQ(chord->text().toStdString(), "Super+Tab");
  EXPECT_EQ(chord->size(), QSize(400, 80));
  EXPECT_FALSE(seen("bubbles"));
}

TEST_F(TutorialWindowTest, TheSelectedDemoWindowComesToTheFrontWhenAsked) {
  open(KeyChord{"l", kControl | kOption});
  Screen screen = groupLesson();
  screen.state.windowIndex = 2;
  screen.state.showGroupList = false;
  screen.layers = {.demoDesktop = true, .layoutTexts = true, .groupTexts = true};
  // The same screen is drawn twice, the second time with the frontmost flag and layer set, and the
  // colour at one point changes from blue to red.
  show(screen);
  EXPECT_EQ(at(picture(), 0.3, 0.6), TutorialColours::blue);

  screen.state.showFrontmost = true;
  screen.layers.frontmost = true;
  show(screen);
  EXPECT_EQ(at(picture(), 0.3, 0.6), TutorialColours::red);
}

TEST_F(TutorialWindowTest, ThePanelShowsOverAWhiteBackdropWithTheSelectedWindowLarge) {
  open(KeyChord{"l", kControl | kOption});
  show(groupLesson());
  const QImage image = picture();

  // Near the left edge the backdrop is almost white.
  EXPECT_GT(at(image, 0.02, 0.5).lightness(), 240);
  // Only the selected square is red at full opacity: 60 × 60 pixels of it.
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == TutorialColours::red;
  }
  // Between 3000 and the 3600 pixels of the 60 × 60 square.
  EXPECT_GT(red, 3000);
  EXPECT_LE(red, 3600);
  EXPECT_TRUE(seen("bubbles"));
  EXPECT_FALSE(seen("groupChord"));
}

TEST_F(TutorialWindowTest, TheFinishedScreenShowsTheEndButtonsAndEachTellsTheOwner) {
  open(KeyChord{"l", kControl | kOption});
  show(finished());

  auto* close = find<LargeButton>("closeButton");
  auto* learnMore = find<LargeButton>("learnMoreTips");
  auto* startOver = find<QToolButton>("startOver");
  EXPECT_TRUE(seen("closeButton"));
  EXPECT_EQ(close->text().toStdString(), "Close");
  EXPECT_EQ(close->width(), 200);
  EXPECT_EQ(close->background(), TutorialColours::gray);
  EXPECT_EQ(learnMore->text().toStdString(), "Learn more tips");
  EXPECT_EQ(learnMore->width(), 240);
  EXPECT_EQ(learnMore->background(), TutorialColours::blue);
  EXPECT_EQ(startOver->text().toStdString(), "Start over the tutorial");
  EXPECT_FALSE(startOver->icon().isNull());

  // Close and learn more each report "close", start over reports "restart", and the corner button
  // reports "close" again.
  close->click();
  learnMore->click();
  startOver->click();
  find<QToolButton>("closeTutorial")->click();
  EXPECT_EQ(told, (Texts{"close", "close", "restart", "close"}));
}

TEST_F(TutorialWindowTest, EveryScreenHasTheCornerCloseButtonAndEscClosesTheTutorial) {
  open(KeyChord{"l", kControl | kOption});
  for (const Screen& screen :
       {welcome(), layoutLesson(), layoutDone(), groupIntroduction(), groupLesson(), finished()}) {
    show(screen);
    EXPECT_TRUE(seen("closeTutorial")) << screen.name;
  }
  auto* corner = find<QToolButton>("closeTutorial");
  EXPECT_EQ(corner->text().toStdString(), "\u00D7");
  EXPECT_EQ(corner->toolTip().toStdString(), "Close the tutorial");
  // Within 64 px of the right edge of the 1024-wide window and 32 px of its top.
  EXPECT_GT(corner->x(), 1024 - 64);
  EXPECT_LT(corner->y(), 32);

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Escape sent to the window reports "close", not "closed".
  QApplication::sendEvent(&view->window(), &escape);
  EXPECT_EQ(told, Texts{"close"});
}

TEST_F(TutorialWindowTest, ClosedByTheWindowManagerItTellsTheOwner) {
  open(KeyChord{"l", kControl | kOption});
  // Closing the window reports "closed", and that intent resets `view`.
  view->window().close();
  EXPECT_EQ(told, Texts{"closed"});
  EXPECT_EQ(view, nullptr);
}

class TutorialRecorderTest : public TutorialWindowTest {
 protected:
  void clickRecorder() {
    auto* recorder = find<HotkeyView>("layoutChord");
    // Only a press at (20, 20) in the recorder's own coordinates is sent, with the matching global
    // position.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20),
                      recorder->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(recorder, &press);
  }
  void type(QWidget* target, int key, Qt::KeyboardModifiers modifiers, std::uint32_t keysym) {
    // The keysym goes in the native virtual key slot; scan code and native modifiers are 0.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, 0, keysym, 0);
    QApplication::sendEvent(target, &release);
  }
};

TEST_F(TutorialRecorderTest, WithoutALayoutHotkeyTheWelcomeScreenRecordsOne) {
  open(std::nullopt);
  show(welcome());
  auto* recorder = find<HotkeyView>("layoutChord");
  // Without a layout chord the recorder is enabled and the prompt is shown.
  EXPECT_TRUE(recorder->isEnabled());
  EXPECT_TRUE(seen("recordPrompt"));
  EXPECT_EQ(find<QLabel>("recordPrompt")->text().toStdString(), "Record a layout hotkey to begin:");

  clickRecorder();
  ASSERT_TRUE(recorder->isRecording());
  EXPECT_EQ(link.recording, 1);
  type(recorder, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, XKB_KEY_l);

  const KeyChord chord{"l", kControl | kOption};
  // Recorded once; the intent then passes the chord to setKeyCombo, which disables the recorder
  // and hides the prompt.
  EXPECT_EQ(recorded, std::vector<std::optional<KeyChord>>{chord});
  EXPECT_EQ(link.recording, 0);
  EXPECT_FALSE(recorder->isEnabled());
  EXPECT_EQ(recorder->text().toStdString(), "Ctrl+Alt+L");
  EXPECT_FALSE(seen("recordPrompt"));
}

TEST_F(TutorialRecorderTest, EscWhileRecordingStopsTheRecordingAndKeepsTheTutorialOpen) {
  open(std::nullopt);
  show(welcome());
  clickRecorder();
  auto* recorder = find<HotkeyView>("layoutChord");
  type(recorder, Qt::Key_Escape, Qt::NoModifier, XKB_KEY_Escape);

  EXPECT_FALSE(recorder->isRecording());
  // Escape during recording reaches no intent: the tutorial stays open and nothing is recorded.
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(recorded.empty());
}

TEST_F(TutorialRecorderTest, ADoubledModifierChordGetsTheWiderDisplay) {
  open(KeyChord::doubledModifier(kControl));
  // A doubled-modifier chord gets a 530-wide display, an ordinary chord 400. With no chord the
  // recorder is enabled again and empty.
  EXPECT_EQ(find<HotkeyView>("layoutChord")->size(), QSize(530, 80));
  view->setKeyCombo(KeyChord{"l", kControl});
  EXPECT_EQ(find<HotkeyView>("layoutChord")->size(), QSize(400, 80));
  view->setKeyCombo(std::nullopt);
  EXPECT_TRUE(find<HotkeyView>("layoutChord")->isEnabled());
  EXPECT_TRUE(find<HotkeyView>("layoutChord")->chord() == std::nullopt);
}

TEST(LargeButtonTest, FadesBothColoursWhilePressedOrDisabledAndActsOnAClick) {
  int clicks = 0;
  LargeButton button(QStringLiteral("Close"), TutorialColours::blue, Qt::white, [&] { ++clicks; });
  button.setFixedWidth(200);
  button.resize(button.sizeHint().expandedTo(QSize(200, 0)));
  // Reads the background colour at (8, 8) of a fresh grab each time.
  const auto ground = [&button] { return button.grab().toImage().pixelColor(8, 8); };
  EXPECT_EQ(ground(), TutorialColours::blue);

  button.setDown(true);
  const QColor pressed = ground();
  button.setDown(false);
  button.setEnabled(false);
  const QColor disabled = ground();
  // The window's light ground shows through the blue at 0.3.
  for (const QColor& faded : {pressed, disabled}) EXPECT_GT(faded.red(), 120);

  button.setEnabled(true);
  // After re-enabling, a click runs the action exactly once.
  button.click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(TutorialWindowTest, EachScreenAsAPictureForTheDocumentation) {
  // Saves one picture per lesson screen at 1280 × 800.
  saveScreenshots();
}

}  // namespace
}  // namespace tilora::testing
