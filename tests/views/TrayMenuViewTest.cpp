/*
 * Tests the tray icon's menu view on a MenuFixture. The fixture's menu is set up with a factory
 * that builds the TrayMenuView and keeps a raw pointer to it. Tests open the menu and read its
 * entries as a person sees them. They also trigger entries and check the fixture's recorded calls
 * and settings, and check that the tray icon follows the hide setting. The last test measures the
 * menu artwork's pictures by where their opaque pixels fall.
 */
#include "app/views/TrayMenuView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <string>
#include <vector>

#include "app/menu/MenuFixture.h"
#include "app/views/MenuArtwork.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

class TrayMenuViewTest : public MenuFixture {
 protected:
  void setUpView() {
    menu.setUp([this](MenubarManager& manager) {
      auto made = std::make_unique<TrayMenuView>(manager);
      // The pointer is taken before the unique_ptr is returned, so `view` points at the object the
      // manager receives.
      view = made.get();
      return made;
    });
  }

  // What a person sees in the open menu: the shown entries, separators as
  // "-", a checked entry with "✓ " before it and a disabled one in brackets.
  Strings shownEntries() {
    Strings shown;
    for (QAction* action : view->menu().actions()) {
      if (!action->isVisible()) continue;
      if (action->isSeparator()) {
        shown.push_back("-");
        continue;
      }
      std::string text = action->text().toStdString();
      // The check mark goes on before the brackets, so a disabled checked entry reads "[✓ X]".
      if (action->isChecked()) text = "✓ " + text;
      if (!action->isEnabled()) text = "[" + text + "]";
      shown.push_back(text);
    }
    return shown;
  }

  // The first action whose text matches exactly; on no match it records a failure and returns
  // nullptr.
  QAction* entry(const std::string& title) {
    for (QAction* action : view->menu().actions()) {
      if (action->text().toStdString() == title) return action;
    }
    ADD_FAILURE() << "no entry " << title;
    return nullptr;
  }

  void openMenu() { view->menu().popup({0, 0}); }
  void closeMenu() { view->menu().hide(); }

  TrayMenuView* view = nullptr;
};

TEST_F(TrayMenuViewTest, ShowsTheItemsInOrderWithTheCheckMarkAndWithoutHiddenOnes) {
  addScreen("Left", {0, 0, 1920, 1080});
  addScreen("Right", {1920, 0, 1280, 1024});
  setUpView();

  openMenu();

  EXPECT_EQ(shownEntries(), (Strings{"[Tilora 1.2.0(34)]",
                                     "-",
                                     "✓ Enable Auto Layout",
                                     "-",
                                     "Layout all",
                                     "-",
                                     "[Layout Current Window]",
                                     "Fullscreen",
                                     "Top-Half",
                                     "Bottom-Half",
                                     "Left-Half",
                                     "Right-Half",
                                     "Top-Left",
                                     "Top-Right",
                                     "Bottom-Left",
                                     "Bottom-Right",
                                     "Center",
                                     "Maximum",
                                     "-",
                                     "Preferences...",
                                     "-",
                                     "Check for Updates...",
                                     "-",
                                     "Quit"}));
  EXPECT_EQ(entry("Preferences...")->shortcut(), QKeySequence("Ctrl+,"));
  closeMenu();
}

TEST_F(TrayMenuViewTest, OpeningTheMenuFollowsTheFrontmostWindow) {
  addScreen("Left", {0, 0, 1920, 1080});
  addScreen("Right", {1920, 0, 1280, 1024});
  installEditor();
  setUpView();
  frontmostWindow(kEditor, {100, 100, 400, 300});

  openMenu();

  Strings shown = shownEntries();
  // Indices 0 to 17 run from the version entry to "Maximum". With a frontmost window on the left
  // of two screens, "Move to Right" and the window's quick config entry follow it, each group
  // closed by a separator.
  EXPECT_EQ(Strings(shown.begin() + 17, shown.begin() + 22),
            (Strings{"Maximum", "Move to Right", "-", "Quick config Editor", "-"}));
  EXPECT_EQ(entry("Quick config Editor")->shortcut(), QKeySequence("Ctrl+/"));
  closeMenu();
}

TEST_F(TrayMenuViewTest, ChoosingEntriesReachesTheirActions) {
  addScreen("Left", {0, 0, 1920, 1080});
  setUpView();
  openMenu();

  entry("Layout all")->trigger();
  EXPECT_EQ(calls, Strings{"layout all"});

  // The entry says "Enable" while the setting stores "disabled": the first trigger disables auto
  // layout and unchecks the entry, and the second restores both.
  entry("Enable Auto Layout")->trigger();
  EXPECT_TRUE(settings.isAutoLayoutDisabled());
  EXPECT_FALSE(entry("Enable Auto Layout")->isChecked());
  entry("Enable Auto Layout")->trigger();
  EXPECT_FALSE(settings.isAutoLayoutDisabled());
  EXPECT_TRUE(entry("Enable Auto Layout")->isChecked());
  closeMenu();
}

TEST_F(TrayMenuViewTest, HidingTheIconHidesTheTrayIcon) {
  addScreen("Left", {0, 0, 1920, 1080});
  setUpView();
  EXPECT_TRUE(view->trayIcon().isVisible());
  EXPECT_FALSE(view->trayIcon().icon().isNull());

  menu.setMenubarIconHide(true);
  EXPECT_FALSE(view->trayIcon().isVisible());
  menu.setMenubarIconHide(false);
  EXPECT_TRUE(view->trayIcon().isVisible());
}

// How much of the picture's ink lies in the left half of its screen, from 0 to 1.
double leftShare(const QImage& image) {
  double left = 0;
  double all = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Ink is the alpha channel, so the colour drawn does not matter.
      double ink = qAlpha(image.pixel(x, y));
      all += ink;
      // Integer half: for an odd width the middle column counts as right.
      if (x < image.width() / 2) left += ink;
    }
  }
  // A fully transparent picture gives 0 rather than dividing by zero.
  return all > 0 ? left / all : 0;
}

TEST_F(TrayMenuViewTest, ModePicturesFillTheAreaOfTheirMode) {
  const QColor ink(Qt::black);
  auto picture = [&](const char* name) {
    return MenuArtwork::icon(name, ink).pixmap(MenuArtwork::kSide).toImage();
  };
  EXPECT_GT(leftShare(picture("Left-Half")), 0.7);
  EXPECT_LT(leftShare(picture("Right-Half")), 0.3);
  EXPECT_NEAR(leftShare(picture("Center")), 0.5, 0.05);
  EXPECT_GT(leftShare(picture("Bottom-Left")), 0.6);
  // For the other names only the icon's existence is checked.
  for (const char* name : {"Fullscreen", "Maximum", "Top-Half", "Bottom-Half", "Top-Left",
                           "Top-Right", "Bottom-Right", "Move to another monitor"}) {
    EXPECT_FALSE(MenuArtwork::icon(name, ink).isNull()) << name;
  }
}

}  // namespace
}  // namespace tilora::testing
