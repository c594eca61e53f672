/*
 * Tests HotkeysPane wired through KeyboardPaneFixture to the live shortcut store. Recorders are
 * reached by binding type, chords are typed into them as key events, and the results are read back
 * from the store with `stored`. Every send or typed chord is followed by settle before the store
 * or a recorder is read, since the results are only expected after it. Type 1 is the layout-window
 * binding that the General pane and the landing window also record.
 */
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <string>

#include "preferences/views/HotkeyView.h"
#include "preferences/views/HotkeysPane.h"
#include "views/DocsScreenshot.h"
#include "views/KeyboardPaneFixture.h"

namespace tilora {
namespace {

using namespace ShortcutsActions;

// ClassicModifiers bits used to build the expected chords.
constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kOption = ClassicModifiers::option;

// The pane on the keyboard side as the program wires it, on the simulated
// desktop with the live shortcut store on a real store file.
class HotkeysPaneTest : public testing::KeyboardPaneFixture {
 protected:
  // `pane` has already been built at this point, because member initialisers run before the
  // constructor body. The reload and settle therefore reach an existing pane.
  HotkeysPaneTest() {
    shortcuts.send(ReloadAll{});
    settle();
  }

  // Clicks the recorder of `type` and types a chord into it.
  void record(std::int32_t type, int key, Qt::KeyboardModifiers modifiers, std::uint32_t keysym) {
    HotkeyView* recorder = pane->recorder(type);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(20, 15), QPointF(20, 15), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(recorder, &click);
    EXPECT_TRUE(shortcuts.isRecording());
    QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
    QApplication::sendEvent(recorder, &press);
    settle();
  }

  std::unique_ptr<HotkeysPane> pane = std::make_unique<HotkeysPane>(links);
};

// Keeps only the expected texts, in the order findChildren returns the labels, so any other labels
// are allowed. The title, subtitle and three row captions must come out in this order.
TEST_F(HotkeysPaneTest, ShowsItsTitleAndTheThreeRowsInOrder) {
  std::vector<std::string> texts;
  for (auto* label : pane->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  const std::vector<std::string> expected = {
      "Hotkeys", "Here you can set some shortcut keys.",
      "Layout window:", "Layout All:", "Switching Displays:"};
  std::vector<std::string> found;
  for (const auto& text : texts) {
    if (std::ranges::count(expected, text) > 0) found.push_back(text);
  }
  EXPECT_EQ(found, expected);
  // Each of the three binding types has a recorder, and each recorder is 200x30.
  for (std::int32_t type : {1, 0, 2}) {
    ASSERT_NE(pane->recorder(type), nullptr);
    EXPECT_EQ(pane->recorder(type)->size(), QSize(200, 30));
  }
}

// Each chord is recorded only after the previous recording has ended, so the final check shows
// that no recording is left open.
TEST_F(HotkeysPaneTest, EachRecorderWritesItsTypeThroughTheShortcutStore) {
  record(1, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, XKB_KEY_l);
  record(0, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, XKB_KEY_a);
  record(2, Qt::Key_F5, Qt::ShiftModifier, XKB_KEY_F5);

  EXPECT_EQ(stored(1), (KeyChord{"l", kControl | kOption}));
  EXPECT_EQ(stored(0), (KeyChord{"a", kControl | kOption}));
  EXPECT_EQ(stored(2), (KeyChord{"F5", ClassicModifiers::shift}));
  EXPECT_FALSE(shortcuts.isRecording());
}

// Clicking the clear button on the type 1 recorder must remove only that binding. The type 0
// binding stays, and the recorder's text is emptied.
TEST_F(HotkeysPaneTest, ClearingLayoutWindowRemovesTheTypeOneBindingOnly) {
  record(1, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, XKB_KEY_l);
  record(0, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, XKB_KEY_a);

  pane->recorder(1)->findChild<QToolButton*>()->click();
  settle();

  EXPECT_EQ(stored(1), std::nullopt);
  EXPECT_EQ(stored(0), (KeyChord{"a", kControl | kOption}));
  EXPECT_EQ(pane->recorder(1)->text(), "");
}

// The General pane's recorder, or another window, writes the layout hotkey.
TEST_F(HotkeysPaneTest, AChangeMadeElsewhereShowsHere) {
  // UpdateShortcut takes a chord and a binding type, and std::nullopt clears the binding.
  shortcuts.send(UpdateShortcut{KeyChord{"l", kControl | kOption}, 1});
  settle();
  EXPECT_EQ(pane->recorder(1)->text(), "Ctrl+Alt+L");

  shortcuts.send(UpdateShortcut{std::nullopt, 1});
  settle();
  EXPECT_EQ(pane->recorder(1)->text(), "");
}

// The pane is replaced after the store changes, so the new pane must read the stored chords when
// it is built. Type 1 was never set and stays empty.
TEST_F(HotkeysPaneTest, AnOpenedPaneShowsTheStoredChords) {
  shortcuts.send(UpdateShortcut{KeyChord{"Tab", ClassicModifiers::command}, 2});
  settle();
  pane = std::make_unique<HotkeysPane>(links);

  EXPECT_EQ(pane->recorder(2)->text(), "Super+Tab");
  EXPECT_EQ(pane->recorder(1)->text(), "");
}

// Draws the pane with a chord in each recorder, for the documentation.
TEST_F(HotkeysPaneTest, PictureForTheDocumentation) {
  shortcuts.send(UpdateShortcut{KeyChord{"l", kControl | kOption}, 1});
  shortcuts.send(UpdateShortcut{KeyChord{"Return", kControl | kOption}, 0});
  settle();
  // The fixed size and processEvents let the pane lay out and paint before it is grabbed. Without
  // the TILORA_SCREENSHOTS folder the save does nothing and still returns true.
  pane->resize(700, 420);
  pane->show();
  QApplication::processEvents();
  EXPECT_TRUE(testing::saveDocsScreenshot(*pane, QStringLiteral("preferences-hotkeys")));
}

}  // namespace
}  // namespace tilora
