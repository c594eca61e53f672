/*
 * Tests HotkeyView on its own. The fixture builds one recorder with a clear button, a CountingLink
 * and a chord callback, and then sends synthetic mouse and key events straight to it. A
 * left-button press starts recording, and every finished, cancelled or destroyed recording has to
 * balance beginRecording with endRecording, which the tests read from link.recording. Keys are
 * given as X keysyms named through XkbKeyTable. The expected chords show Control, Alt, Super and
 * Shift mapping to the ClassicModifiers control, option, command and shift.
 */
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <memory>
#include <optional>
#include <vector>

#include "keyboard/HotkeyRecordingLink.h"
#include "platform/xkb/XkbKeyTable.h"
#include "preferences/views/HotkeyView.h"

namespace tilora {
namespace {

// Short names for the ClassicModifiers bits that KeyChord values are compared with.
constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kOption = ClassicModifiers::option;
constexpr std::uint32_t kCommand = ClassicModifiers::command;
constexpr std::uint32_t kShift = ClassicModifiers::shift;

// Counts the recordings under way and holds one chord as taken.
class CountingLink : public HotkeyRecordingLink {
 public:
  void beginRecording() override { ++recording; }
  void endRecording() override { --recording; }
  bool isTakenByAnotherProgram(const KeyChord& chord) const override { return chord == taken; }

  // Stays at 1 while a recording is open and returns to 0 after it ends. Any other value means the
  // begin and end calls are unbalanced.
  int recording = 0;
  // Empty by default, so no chord counts as taken.
  std::optional<KeyChord> taken;
};

class HotkeyViewTest : public ::testing::Test {
 protected:
  // The recording link is set before show, and the clear button is enabled here, so every test
  // starts from an idle recorder that shows that button.
  HotkeyViewTest() {
    view->setShowClearButton(true);
    view->setRecordingLink(&link);
    // `told` gets one entry per chord the view reports, and std::nullopt when the chord is
    // cleared.
    view->onChordChanged([this](const std::optional<KeyChord>& chord) { told.push_back(chord); });
    // The 200x30 size keeps the click point (20, 15) inside the view.
    view->resize(200, 30);
    view->show();
  }

  // Sends only a press, with no release, because the press alone has to start recording.
  void click() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 15), QPointF(20, 15), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &press);
  }
  // A key as Qt on X11 delivers it: Qt's key and modifiers, and the X keysym.
  void type(int key, Qt::KeyboardModifiers modifiers, std::uint32_t keysym) {
    // The arguments after the modifiers are a native scan code of 0, the keysym as the native
    // virtual key, and native modifiers of 0. The view names the key from the keysym.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
    QApplication::sendEvent(view.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, 0, keysym, 0);
    QApplication::sendEvent(view.get(), &release);
  }
  // A modifier key goes down and up; Qt reports the modifiers held before.
  void tapModifier(int key, std::uint32_t keysym) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, keysym, 0);
    QApplication::sendEvent(view.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, 0, keysym, 0);
    QApplication::sendEvent(view.get(), &release);
  }

  // Declared before `view`, which takes this table in its constructor, because members are
  // initialised in declaration order.
  XkbKeyTable keys;
  // Declared before `view` so it is destroyed after it. This lets the view's destructor still call
  // endRecording, as ARecorderGoneWhileRecordingEndsItsRecording expects.
  CountingLink link;
  std::unique_ptr<HotkeyView> view = std::make_unique<HotkeyView>(keys);
  std::vector<std::optional<KeyChord>> told;
};

// One typed key as Qt delivers it (key, modifiers, keysym), the chord the view should record from
// it, and the text the view should then show.
struct TypedChord {
  int key;
  Qt::KeyboardModifiers modifiers;
  std::uint32_t keysym;
  KeyChord chord;
  const char* text;
};

// Reuses one view for every case and clears `told` each pass, so each chord must be reported
// exactly once. The last case shows that F5 with no modifier is accepted, unlike the bare letter
// in the later test.
TEST_F(HotkeyViewTest, AClickThenAChordRecordsItAndTellsTheOwner) {
  const std::vector<TypedChord> cases = {
      {Qt::Key_L,
       Qt::ControlModifier | Qt::AltModifier,
       XKB_KEY_l,
       {"l", kControl | kOption},
       "Ctrl+Alt+L"},
      {Qt::Key_Tab, Qt::MetaModifier, XKB_KEY_Tab, {"Tab", kCommand}, "Super+Tab"},
      {Qt::Key_F5, Qt::ShiftModifier, XKB_KEY_F5, {"F5", kShift}, "Shift+F5"},
      {Qt::Key_F5, Qt::NoModifier, XKB_KEY_F5, {"F5", 0}, "F5"},
  };
  for (const auto& c : cases) {
    told.clear();
    click();
    ASSERT_TRUE(view->isRecording());
    EXPECT_EQ(view->text(), HotkeyView::kRecordingPrompt);
    // Clicking must open exactly one recording on the link.
    EXPECT_EQ(link.recording, 1);

    type(c.key, c.modifiers, c.keysym);

    EXPECT_FALSE(view->isRecording()) << c.text;
    EXPECT_EQ(link.recording, 0);
    EXPECT_EQ(view->chord(), c.chord) << c.text;
    EXPECT_EQ(view->text(), c.text);
    EXPECT_EQ(told, std::vector<std::optional<KeyChord>>{c.chord}) << c.text;
  }
}

// The first tap of Control leaves the view recording. A second tap of the same modifier ends the
// recording as a doubled-modifier chord and reports it once.
TEST_F(HotkeyViewTest, TwoTapsOfControlRecordADoubleControl) {
  click();
  tapModifier(Qt::Key_Control, XKB_KEY_Control_L);
  EXPECT_TRUE(view->isRecording());
  tapModifier(Qt::Key_Control, XKB_KEY_Control_L);

  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(view->chord(), KeyChord::doubledModifier(kControl));
  EXPECT_EQ(view->text(), "Double Ctrl");
  EXPECT_EQ(told.size(), 1u);
}

// A chord is already set, so the test can also show that a refused key neither replaces it nor
// reports it. The note carries HotkeyRecorder's reason, and the next valid chord clears the note.
TEST_F(HotkeyViewTest, ABareLetterIsRefusedWithTheReasonAndRecordingGoesOn) {
  view->setChord(KeyChord{"l", kControl | kOption});
  click();
  type(Qt::Key_L, Qt::NoModifier, XKB_KEY_l);

  EXPECT_TRUE(view->isRecording());
  EXPECT_EQ(view->note().toStdString(), HotkeyRecorder::kNeedsModifier);
  EXPECT_TRUE(told.empty());

  type(Qt::Key_K, Qt::ControlModifier, XKB_KEY_k);
  EXPECT_EQ(view->chord(), (KeyChord{"k", kControl}));
  EXPECT_EQ(view->note(), "");
}

// Escape cancels and keeps the old chord without reporting anything. Backspace empties the chord
// and reports std::nullopt. The clear button empties the chord even when the view is not
// recording, which is the second report, and the recordings on the link stay balanced throughout.
TEST_F(HotkeyViewTest, EscCancelsAndBackspaceOrTheClearButtonEmpties) {
  const KeyChord before{"l", kControl | kOption};
  view->setChord(before);
  click();
  type(Qt::Key_Escape, Qt::NoModifier, XKB_KEY_Escape);
  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(view->chord(), before);
  EXPECT_EQ(view->text(), "Ctrl+Alt+L");
  EXPECT_TRUE(told.empty());

  click();
  type(Qt::Key_Backspace, Qt::NoModifier, XKB_KEY_BackSpace);
  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(view->chord(), std::nullopt);
  EXPECT_EQ(view->text(), "");
  EXPECT_EQ(told, std::vector<std::optional<KeyChord>>{std::nullopt});

  view->setChord(before);
  // The clear button is the view's only QToolButton child.
  view->findChild<QToolButton*>()->click();
  EXPECT_EQ(view->chord(), std::nullopt);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(link.recording, 0);
}

// A disabled view ignores both the click and the key, and it hides the clear button even though
// setShowClearButton(true) was called.
TEST_F(HotkeyViewTest, ADisabledRecorderOnlyShowsItsChord) {
  view->setChord(KeyChord{"l", kControl | kOption});
  view->setEnabled(false);
  click();
  type(Qt::Key_K, Qt::ControlModifier, XKB_KEY_k);

  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(view->text(), "Ctrl+Alt+L");
  EXPECT_TRUE(view->findChild<QToolButton*>()->isHidden());
  EXPECT_TRUE(told.empty());
}

// The note is worked out inside setChord by asking the link, with no recording needed. A chord
// that differs from `taken` leaves the note empty.
TEST_F(HotkeyViewTest, AChordAnotherProgramHoldsIsMarkedTaken) {
  link.taken = KeyChord{"l", kControl | kOption};
  view->setChord(KeyChord{"k", kControl});
  EXPECT_EQ(view->note(), "");

  view->setChord(link.taken);
  EXPECT_EQ(view->note(), HotkeyView::kTakenNote);
}

// A recorder closed while recording gives the grabs back.
TEST_F(HotkeyViewTest, ARecorderGoneWhileRecordingEndsItsRecording) {
  click();
  ASSERT_EQ(link.recording, 1);
  // Destroying the view alone has to end the open recording.
  view.reset();
  EXPECT_EQ(link.recording, 0);
}

}  // namespace
}  // namespace tilora
