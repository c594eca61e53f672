/*
 * Tests the LandingWindow that the program shows on first run, over KeyboardPaneFixture. Each test
 * opens a window at kFrame with the fixture's links and Intents that log their names into `calls`,
 * switches to a LandingPage, and inspects children by object name. The pages live in a
 * QStackedWidget named "pages", and shownPage reads whichever page is current. The tests cover
 * each page's texts and buttons, the desktop report, the settings page's recorder and switches
 * writing to the shortcut store and the simulated launch at login, the artwork painter in two
 * palettes, and screenshots for the documentation.
 */
#include "app/views/LandingWindow.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/views/LandingArtwork.h"
#include "app/views/LandingSettingsPage.h"
#include "preferences/views/HotkeyView.h"
#include "views/DocsScreenshot.h"
#include "views/KeyboardPaneFixture.h"

namespace tilora {
namespace {

using Strings = std::vector<std::string>;
using namespace ShortcutsActions;

constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kOption = ClassicModifiers::option;
// Only the 540x320 size of this frame is checked, as the window's size.
constexpr Rect kFrame{690, 280, 540, 320};

// The window on the keyboard side as the program wires it: the live shortcut
// store on a real store file, the simulated launch at login; every intent and
// tray-icon change is written to `calls`.
class LandingWindowTest : public testing::KeyboardPaneFixture {
 protected:
  // Destroys the window and then flushes the deferred deletes. Anything queued with deleteLater is
  // deleted here, while the base fixture's links and store still exist.
  ~LandingWindowTest() override {
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Replaces any earlier window. processEvents lets the new window lay out before the test looks
  // at it.
  void open(LandingPage page) {
    view = std::make_unique<LandingWindow>(kFrame, links, intents());
    view->show();
    view->showPage(page);
    QApplication::processEvents();
  }

  LandingView::Intents intents() {
    // `name` points to a string literal, so the inner closure can keep the pointer for as long as
    // the intent lives.
    auto call = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    return {.letsStart = call("lets start"),
            .checkAgain = call("check again"),
            .next = call("next"),
            .skip = call("skip"),
            .startTutorial = call("start tutorial"),
            .closed = call("closed")};
  }

  // Searches the whole window for the stack and returns its current page.
  QWidget& shownPage() {
    return *view->window().findChild<QStackedWidget*>(QStringLiteral("pages"))->currentWidget();
  }

  template <typename Widget>
  Strings textsOf(QWidget& root) {
    Strings texts;
    for (auto* widget : root.findChildren<Widget*>()) {
      if (!widget->isHidden() && !widget->text().isEmpty()) {
        texts.push_back(widget->text().toStdString());
      }
    }
    return texts;
  }

  QPushButton& button(const char* name) {
    return *view->window().findChild<QPushButton*>(QString::fromLatin1(name));
  }

  // A hidden label reads as an empty string, so a hidden value and an empty value compare the
  // same.
  QString valueOf(const char* name) {
    auto* label = view->window().findChild<QLabel*>(QString::fromLatin1(name));
    return label->isHidden() ? QString() : label->text();
  }

  std::unique_ptr<LandingWindow> view;
};

bool contains(const Strings& texts, const std::string& text) {
  return std::ranges::find(texts, text) != texts.end();
}

struct PageContent {
  LandingPage page;
  // The background behind the page; empty: the window's own colour.
  const char* background;
  Strings texts;
  Strings buttons;
};

// The title, size and stay-on-top flag are checked once. For each page, the backdrop name must
// match, and an empty name is expected when the page is not an ArtworkView. Each listed text must
// be among the page's labels, while the buttons must match exactly and in order.
TEST_F(LandingWindowTest, EachPageShowsItsTextsAndButtons) {
  const PageContent contents[] = {
      {LandingPage::welcome, "tutorial-1-bg", {"Welcome to Tilora"}, {"Let's Start"}},
      {LandingPage::desktop,
       "tutorial-2-bg",
       {"Your desktop", "Display:", "Window manager:", "Compositor:", "System tray:"},
       {"Check Again"}},
      {LandingPage::settings,
       "",
       {"You can make simple settings here", "more settings can be set in the preference panel.",
        "Startup:", "If selected, Tilora will still launch at login.", "Hotkey:",
        "Select this field and type the hotkey you would like to Layout front most window.",
        "Menubar Icon:",
        "If you hide the icon you can access the preferences by starting Tilora again."},
       {"Next"}},
      {LandingPage::tutorial, "tutorial-3-bg", {"Ready to go"}, {"Skip", "Start the tutorial"}},
  };
  open(LandingPage::welcome);
  EXPECT_EQ(view->window().windowTitle(), "Welcome to Tilora");
  EXPECT_EQ(view->window().size(), QSize(540, 320));
  EXPECT_TRUE(view->window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  for (const PageContent& content : contents) {
    SCOPED_TRACE(static_cast<int>(content.page));
    view->showPage(content.page);
    EXPECT_EQ(view->page(), content.page);
    QWidget& page = shownPage();
    auto* backdrop = dynamic_cast<ArtworkView*>(&page);
    EXPECT_EQ(backdrop ? backdrop->name().toStdString() : "", content.background);
    const Strings labels = textsOf<QLabel>(page);
    for (const std::string& text : content.texts) EXPECT_TRUE(contains(labels, text)) << text;
    EXPECT_EQ(textsOf<QPushButton>(page), content.buttons);
  }
  view->showPage(LandingPage::settings);
  // The switches are QCheckBoxes, so the label texts checked above do not include them.
  EXPECT_TRUE(contains(textsOf<QCheckBox>(shownPage()), "Launch at login"));
  EXPECT_TRUE(contains(textsOf<QCheckBox>(shownPage()), "Hide Menubar Icon"));
}

// findChild searches every page of the stack, so buttons on pages that are not shown are clicked
// too. Closing the window must report "closed" last.
TEST_F(LandingWindowTest, EachButtonAndTheCloseBoxTellTheOwner) {
  open(LandingPage::welcome);
  for (const char* name : {"letsStart", "checkAgain", "next", "skip", "startTutorial"}) {
    button(name).click();
  }
  view->window().close();

  EXPECT_EQ(calls,
            (Strings{"lets start", "check again", "next", "skip", "start tutorial", "closed"}));
}

// The owner drops the view from within a click, as Skip does.
TEST_F(LandingWindowTest, TheViewMayGoWhileItsButtonIsClicked) {
  // The skip intent destroys the window from inside the button's own click handler.
  LandingView::Intents dropping = intents();
  dropping.skip = [this] { view.reset(); };
  view = std::make_unique<LandingWindow>(kFrame, links, std::move(dropping));
  view->showPage(LandingPage::tutorial);

  // A QPointer lets the test see that the button is gone once the deferred deletes are flushed.
  QPointer<QPushButton> skip = &button("skip");
  skip->click();
  EXPECT_EQ(view, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(skip.isNull());
}

struct DesktopCase {
  const char* name;
  DesktopReport report;
  Strings values;  // display, window manager, compositor, tray, what is missing
};

// Every case is shown in the same window, so each value must be rewritten and nothing may carry
// over from the previous case. The compositor and tray values fall back to their "none" texts when
// the report's flags are unset. A named window manager that is not supported reads as "dwm,
// lacking what Tilora needs".
TEST_F(LandingWindowTest, TheDesktopPageSaysWhatTheDesktopHasAndLacks) {
  const DesktopCase cases[] = {
      {"no window manager",
       {.hasDisplay = true,
        .displayName = ":0",
        .hasSystemTray = true,
        .whatIsMissing = "No EWMH window manager is running."},
       {":0", "none running", "none: no fades or translucent overlays", "available",
        "No EWMH window manager is running."}},
      {"a window manager without what Tilora needs",
       {.hasDisplay = true,
        .displayName = ":1",
        .windowManager = "dwm",
        .whatIsMissing = "The window manager dwm does not support _NET_CLIENT_LIST."},
       {":1", "dwm, lacking what Tilora needs", "none: no fades or translucent overlays",
        "none: start Tilora again to reach the preferences",
        "The window manager dwm does not support _NET_CLIENT_LIST."}},
      {"a suitable desktop",
       {.hasDisplay = true,
        .displayName = ":0",
        .windowManager = "Openbox",
        .windowManagerSupported = true,
        .hasCompositor = true,
        .hasSystemTray = true},
       {":0", "Openbox", "running", "available", ""}},
      {"no display",
       {.displayName = ":5", .whatIsMissing = "No X display: cannot connect to \":5\"."},
       {"cannot be reached", "none running", "none: no fades or translucent overlays",
        "none: start Tilora again to reach the preferences",
        "No X display: cannot connect to \":5\"."}},
  };
  open(LandingPage::desktop);
  for (const DesktopCase& c : cases) {
    SCOPED_TRACE(c.name);
    view->showDesktop(c.report);
    Strings values;
    for (const char* name :
         {"display", "windowManager", "compositor", "systemTray", "whatIsMissing"}) {
      values.push_back(valueOf(name).toStdString());
    }
    EXPECT_EQ(values, c.values);
    // The "lookingAgain" label must be empty or hidden exactly when the report is suitable, which
    // is only the "a suitable desktop" case here.
    EXPECT_EQ(valueOf("lookingAgain").isEmpty(), c.report.isSuitable());
  }
}

// The settings page's recorder writes to binding type 1 through the shortcut store. Only a press
// is sent, and settle lets the chord reach the store before it is read.
TEST_F(LandingWindowTest, TheRecorderRecordsTheLayoutHotkeyIntoTheShortcutStore) {
  open(LandingPage::settings);
  HotkeyView& recorder = view->settings().recorder();
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(20, 15), QPointF(20, 15), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&recorder, &click);
  EXPECT_TRUE(shortcuts.isRecording());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, 0, XKB_KEY_l,
                  0);
  QApplication::sendEvent(&recorder, &press);
  settle();

  EXPECT_EQ(stored(1), (KeyChord{"l", kControl | kOption}));
  EXPECT_FALSE(shortcuts.isRecording());
  EXPECT_EQ(recorder.text(), "Ctrl+Alt+L");
}

// A change made elsewhere, or the hotkeys loaded, shows once the shortcut
// store answers.
TEST_F(LandingWindowTest, TheRecorderShowsTheStoredHotkeyAndFollowsTheShortcutStore) {
  // A type 0 binding is stored as well, to show that the recorder picks type 1 only.
  shortcuts.send(UpdateShortcut{KeyChord{"Return", kControl | kOption}, 0});
  shortcuts.send(UpdateShortcut{KeyChord{"l", kControl | kOption}, 1});
  settle();
  open(LandingPage::settings);
  EXPECT_EQ(view->settings().recorder().text(), "Ctrl+Alt+L");

  shortcuts.send(UpdateShortcut{std::nullopt, 1});
  settle();
  EXPECT_EQ(view->settings().recorder().text(), "");
}

// The tray icon is hidden before the window opens, so its box starts checked. Launch at login
// starts disabled, so the startup box starts unchecked. Clicking the hide box must report "show
// icon", and clicking the startup box enables launch at login.
TEST_F(LandingWindowTest, TheSwitchesChangeLaunchAtLoginAndTheTrayIcon) {
  settings.setMenubarIconHide(true);
  open(LandingPage::settings);
  auto* startup = view->window().findChild<QCheckBox*>(QStringLiteral("startup"));
  auto* hideIcon = view->window().findChild<QCheckBox*>(QStringLiteral("hideMenubarIcon"));
  EXPECT_FALSE(startup->isChecked());
  EXPECT_TRUE(hideIcon->isChecked());

  startup->click();
  hideIcon->click();

  EXPECT_TRUE(launchAtLogin.isEnabled());
  EXPECT_EQ(calls, Strings{"show icon"});
}

// Each picture draws something in the light and in the dark palette; a name
// not ours draws nothing.
TEST(LandingArtworkTest, DrawsEachPictureInBothPalettes) {
  // A dark palette set by hand, so the artwork is also drawn against dark colours.
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  for (const QPalette& palette : {QPalette(), dark}) {
    for (const char* name : {"tutorial-1", "tutorial-2", "tutorial-3", "tutorial-1-bg",
                             "tutorial-2-bg", "tutorial-3-bg"}) {
      SCOPED_TRACE(name);
      QImage image(160, 120, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      EXPECT_TRUE(LandingArtwork::paint(painter, image.rect(), name, palette));
      painter.end();
      // The point (80, 40) of the 160x120 image must be painted for every name in both palettes.
      EXPECT_NE(image.pixel(80, 40), QColor(Qt::transparent).rgba());
    }
  }
  QImage image(16, 16, QImage::Format_ARGB32);
  QPainter painter(&image);
  // A name the painter does not know returns false.
  EXPECT_FALSE(LandingArtwork::paint(painter, image.rect(), "tutorial-4", QPalette()));
}

// Draws the four pages, the desktop page on a desktop without a window
// manager, for the documentation.
TEST_F(LandingWindowTest, EachPageAsAPictureForTheDocumentation) {
  shortcuts.send(UpdateShortcut{KeyChord{"l", kControl | kOption}, 1});
  settle();
  open(LandingPage::welcome);
  // The report is set before the loop, so the desktop page shows it when its turn comes.
  view->showDesktop({.hasDisplay = true,
                     .displayName = ":0",
                     .hasSystemTray = true,
                     .whatIsMissing = "No EWMH window manager is running. Start one (for "
                                      "example KWin, Xfwm4, Mutter, Openbox or i3)."});
  const std::pair<LandingPage, const char*> shots[] = {
      {LandingPage::welcome, "first-run-welcome"},
      {LandingPage::desktop, "first-run-desktop"},
      {LandingPage::settings, "first-run-settings"},
      {LandingPage::tutorial, "first-run-tutorial"}};
  for (const auto& [page, name] : shots) {
    view->showPage(page);
    // Lets the newly shown page paint before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(testing::saveDocsScreenshot(view->window(), QString::fromLatin1(name)));
  }
}

}  // namespace
}  // namespace tilora
