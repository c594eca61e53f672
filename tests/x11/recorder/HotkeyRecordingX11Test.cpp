/*
 * Tests recording a hotkey in the Hotkeys pane against a real X server, with the program's
 * services built over X11 platform objects and blank status item, guide and panel views. One X
 * server with a window manager and one QApplication are shared by the suite. Each test gets a
 * fresh store, platform, services, pane and typist, sets the services up and shows the pane
 * active. Keys are typed through the typist while runUntil turns both event loops until a
 * condition holds. The tests check that a chord already bound is recorded without firing, that the
 * new chord then works, and that letters keep their names on French and German layouts.
 */
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QApplication>
#include <QMouseEvent>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/AppSetup.h"
#include "app/Platform.h"
#include "app/Services.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "platform/x11/X11KeyEventTap.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Trust.h"
#include "platform/x11/X11WindowFrames.h"
#include "platform/x11/X11WindowObservation.h"
#include "platform/xdg/DesktopWorkspace.h"
#include "platform/xkb/XkbKeyTable.h"
#include "preferences/views/HotkeyView.h"
#include "preferences/views/HotkeysPane.h"
#include "store/CoreDataUtils.h"
#include "store/ShortcutClient.h"
#include "store/TextEquivalence.h"
#include "support/BlankDoubles.h"
#include "support/TempDir.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/RealTimeScheduler.h"
#include "x11/support/X11MainLoop.h"
#include "x11/support/X11ProgramPlatform.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using namespace ShortcutsActions;
using testing::BlankStatusItem;
using testing::KeyTyper;
using testing::RealTimeScheduler;
using testing::TempDir;
using testing::X11MainLoop;
using testing::X11ProgramPlatform;
using testing::XServer;

// The modifiers of every chord here; the typist presses them as Control_L and Alt_L.
constexpr std::uint32_t kControlAlt = ClassicModifiers::control | ClassicModifiers::option;
const KeyChord kBoundChord{"l", kControlAlt, false};
// The chord the first test records in place of kBoundChord.
const KeyChord kNewChord{"k", kControlAlt, false};

// A panel view that shows nothing and reports the test screen's width as its content width.
class NoPanelView : public WorkingGroupPanelView {
 public:
  void setFrame(Rect) override {}
  double contentWidth() const override { return XServer::kWidth; }
  void show() override {}
  void hide() override {}
  void fadeIn(double) override {}
  void activateApplication() override {}
  void stateChanged(const WorkingGroupState&) override {}
};

// The Hotkeys pane in a window of its own on Xvfb with Openbox, over the
// keyboard side as the program wires it (the X11 hotkey registrar and key
// tap). Keys are typed with XTest and reach the pane as they reach the
// program: through Qt on xcb, unless a grab takes them first.
class HotkeyRecordingX11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XServer>();
    server->startWindowManager();
    // Set before QApplication is built, since Qt picks its platform and display at construction.
    qputenv("DISPLAY", QByteArray::fromStdString(server->display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() {
    // The application goes before the server it is connected to.
    app.reset();
    server.reset();
  }

  HotkeyRecordingX11Test() {
    setup.setUpServices();
    // Collects every trigger the manager sends, so a test can tell whether the layout hotkey
    // fired.
    shortcuts.observe([this](const ShortcutsAction& action, const ShortcutsState&) {
      if (auto* trigger = std::get_if<ShortcutTrigger>(&action)) fired.push_back(*trigger);
    });
    pane.resize(700, 420);
    pane.show();
    pane.activateWindow();
    // Typed keys go to the focused window, so the pane must be active before a test types.
    EXPECT_TRUE(runUntil([&] { return pane.isActiveWindow(); }));
  }

  // Runs the program's loop and Qt's until `condition` holds.
  bool runUntil(const std::function<bool()>& condition) {
    // Alternates Qt's pending events with 20 ms slices of the program's loop, which checks the
    // condition, until X11MainLoop::kTimeout passes.
    const auto deadline = std::chrono::steady_clock::now() + X11MainLoop::kTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents();
      if (loop.runUntil(condition, std::chrono::milliseconds(20))) return true;
    }
    return false;
  }

  HotkeyView& layoutRecorder() { return *pane.recorder(ShortcutClient::kLayoutWindowType); }

  void startRecording() {
    // A left press inside the recorder starts recording; the point is relative to the recorder
    // widget.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(20, 15), QPointF(20, 15), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&layoutRecorder(), &click);
    ASSERT_TRUE(layoutRecorder().isRecording());
    ASSERT_TRUE(shortcuts.isRecording());
  }

  std::optional<KeyChord> storedLayoutChord() const {
    // The layout chord as the shortcut state stores it, read through the platform's key table.
    return storedChordOfType(shortcuts.state(), ShortcutClient::kLayoutWindowType, desk.keyTable);
  }

  bool firedLayoutHotkey() const {
    return std::ranges::any_of(fired, [](const ShortcutTrigger& t) {
      return t.shortcut.type == ShortcutClient::kLayoutWindowType;
    });
  }

  static inline std::unique_ptr<XServer> server;
  // QApplication keeps a reference to argc, so argc and argv are static and outlive it.
  static inline int argc = 1;
  static inline char name[] = "tilora_tests_x11_recorder";
  static inline char* argv[] = {name, nullptr};
  static inline std::unique_ptr<QApplication> app;

  TempDir dir;
  // Members are built in declaration order: the store and platform before the services built on
  // them, the links before the pane that shows them.
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  X11ProgramPlatform desk{server->display()};
  X11MainLoop& loop = desk.loop;
  Services services{
      desk.platform,
      {.statusItem = [](MenubarManager&) { return std::make_unique<BlankStatusItem>(); },
       .guide =
           [](LayoutGuideView::Intents) { return std::make_unique<testing::BlankGuideView>(); },
       .panel = [](Rect, WorkingGroupPanelView::Links) { return std::make_unique<NoPanelView>(); }},
      data,
      ServiceClients::live(data, exactTextEquality, AppCatalogue(desk.workspace, desk.running)),
      {.version = {.shortVersion = "0.1.0", .buildNumber = "1"},
       .ownBundleId = "tilora.desktop",
       .relaunch = [] {},
       .quit = [] {}}};
  AppSetup setup{services};
  ShortcutManager& shortcuts = services.shortcuts;
  PreferenceLinks links{.settings = services.settings,
                        .shortcuts = shortcuts,
                        .workingGroup = services.workingGroup,
                        .updates = services.updates,
                        .launchAtLogin = desk.launchAtLogin,
                        .keyTable = desk.keyTable,
                        .version = {"0.1.0", "1"},
                        .setMenubarIconHidden = [](bool) {}};
  HotkeysPane pane{links};
  std::vector<ShortcutTrigger> fired;
  KeyTyper typist{server->display()};
};

TEST_F(HotkeyRecordingX11Test, ABoundChordIsRecordedNotFiredAndTheNewChordThenWorks) {
  // Binds Control+Alt+L first so the chord typed while recording is already a live hotkey.
  shortcuts.send(UpdateShortcut{kBoundChord, ShortcutClient::kLayoutWindowType});
  ASSERT_TRUE(runUntil([&] { return layoutRecorder().chord() == kBoundChord; }));
  ASSERT_FALSE(layoutRecorder().isRecording());

  startRecording();
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  ASSERT_TRUE(runUntil([&] { return !layoutRecorder().isRecording(); }));
  EXPECT_EQ(layoutRecorder().chord(), kBoundChord);
  // Lets pending key events reach the program before checking that nothing fired.
  loop.settle();
  EXPECT_FALSE(firedLayoutHotkey());

  startRecording();
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_k);
  // Recording ends here once the new chord reaches the store.
  ASSERT_TRUE(runUntil([&] { return storedLayoutChord() == kNewChord; }));
  EXPECT_FALSE(shortcuts.isRecording());
  EXPECT_FALSE(firedLayoutHotkey());

  // Outside recording, the new chord fires the layout hotkey.
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_k);
  EXPECT_TRUE(runUntil([&] { return firedLayoutHotkey(); }));
}

// A letter is recorded under its own name wherever the layout puts it.
TEST_F(HotkeyRecordingX11Test, ALetterRecordsUnderItsOwnNameOnFrenchAndGermanLayouts) {
  struct Case {
    const char* layout;
    xkb_keysym_t letter;
    const char* name;
  };
  for (const Case& c : {Case{"fr", XKB_KEY_a, "a"}, Case{"de", XKB_KEY_z, "z"}}) {
    // On the French layout a sits where US has q, and on the German layout z sits where US has y,
    // so the recorded name must follow the letter rather than the key's US position.
    ASSERT_EQ(server->run({"setxkbmap", c.layout}), 0);
    // The typist reloads the keymap to find the keys of the new layout.
    typist.reloadKeymap();
    loop.settle();
    QApplication::processEvents();

    startRecording();
    typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, c.letter);
    ASSERT_TRUE(runUntil([&] { return !layoutRecorder().isRecording(); })) << c.layout;
    EXPECT_EQ(layoutRecorder().chord(), (KeyChord{c.name, kControlAlt, false})) << c.layout;
  }
  // The US layout is put back for the tests that follow.
  ASSERT_EQ(server->run({"setxkbmap", "us"}), 0);
}

}  // namespace
}  // namespace tilora
