#pragma once

#include <QPointer>
#include <optional>

#include "app/tutorial/TutorialView.h"

class QLabel;
class QToolButton;
class QWidget;

namespace tilora {

class BubbleRow;
class HotkeyView;
class LargeButton;
class TutorialScreen;

// The tutorial's window on Qt: frameless and above the other windows over the
// main screen's visible frame, taking the focus so that its recorder and Esc
// work. It paints the pictures of the layers it is given and shows, over
// them, the child widgets of the other layers — texts, chord displays, the end
// buttons — made once and shown or hidden. Every screen has a close button in
// its top-right corner; Esc closes the tutorial too.
class TutorialWindow : public TutorialView {
 public:
  static constexpr const char* kWelcomeText =
      "\nWelcome to Tilora tutorial.\n\npress shortcut keys to enter layout mode:\n";
  static constexpr const char* kGroupIntroduction =
      "\nNow let's take a look at a major feature update -- Working Group.\n\n"
      "If you often switch between different windows of different applications, \n"
      "this will greatly improve your efficiency,\nif this is your desktop, \n"
      "let's start by activating the workgroup panel with the shortcut keys:\n";
  static constexpr const char* kRecordPrompt = "Record a layout hotkey to begin:";

  TutorialWindow(Rect frame, Content content, Intents intents);
  ~TutorialWindow() override;
  TutorialWindow(const TutorialWindow&) = delete;
  TutorialWindow& operator=(const TutorialWindow&) = delete;

  static Factory factory();

  void show() override;
  void render(const TutorialState& state, const TutorialLayers& layers) override;
  void setKeyCombo(std::optional<KeyChord> chord) override;

  TutorialScreen& window();

 private:
  QWidget* topTexts();
  QWidget* endButtons();
  QWidget* bottomTexts(const Content& content);
  QToolButton* cornerCloseButton();
  QLabel* textBlock(const char* name, const char* text);
  HotkeyView* chordDisplay(const char* name, const KeyTable& keys);
  // Calls an intent through a copy: the owner may destroy this view meanwhile.
  void tell(const std::function<void()>& intent) const;

  Intents intents_;
  // Deleted later, not at once: the owner may drop this view from within a
  // click or a key in the window.
  QPointer<TutorialScreen> window_;
  QLabel* welcome_ = nullptr;
  QLabel* groupIntroduction_ = nullptr;
  BubbleRow* bubbles_ = nullptr;
  QWidget* layoutChordColumn_ = nullptr;
  QLabel* recordPrompt_ = nullptr;
  HotkeyView* layoutChord_ = nullptr;
  HotkeyView* groupChord_ = nullptr;
  QWidget* endButtons_ = nullptr;
};

}  // namespace tilora
