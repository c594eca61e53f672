#pragma once

#include <QPointer>
#include <QSize>
#include <map>
#include <optional>

#include "app/LandingView.h"

class QPushButton;
class QStackedWidget;
class QWidget;

namespace tilora {

class ClosableWindow;
class LandingDesktopPage;
class LandingSettingsPage;

// The first-run window on Qt: a managed window of 540×320 that stays above
// normal windows, showing one page at a time, each but the settings page over
// a gentle background with its own picture. Closed by the window manager, it
// tells its owner; destroying the view takes the window off the screen.
class LandingWindow : public LandingView {
 public:
  static constexpr QSize kSize{540, 320};

  LandingWindow(Rect frame, PreferenceLinks& links, Intents intents);
  ~LandingWindow() override;
  LandingWindow(const LandingWindow&) = delete;
  LandingWindow& operator=(const LandingWindow&) = delete;

  // Makes first-run windows for the first-run window's owner.
  static Factory factory();

  void show() override;
  void showPage(LandingPage page) override;
  void showDesktop(const DesktopReport& report) override;

  QWidget& window();
  // The page shown.
  std::optional<LandingPage> page() const;
  LandingSettingsPage& settings() { return *settings_; }

 private:
  QWidget* welcomePage();
  QWidget* desktopPage();
  QWidget* settingsPage(PreferenceLinks& links);
  QWidget* tutorialPage();
  void addPage(LandingPage page, QWidget* widget);
  // The page's main button (its last); null for a page without buttons.
  QPushButton* defaultButton(LandingPage page) const;
  void pressDefaultButton();
  // A button named `name` that runs the intent `intent` points at.
  QPushButton* button(const QString& text, const char* name,
                      std::function<void()> Intents::*intent);

  Intents intents_;
  // Deleted later, not at once: the owner may drop this view from within the
  // window's own close event or a click on one of its buttons.
  QPointer<ClosableWindow> window_;
  QStackedWidget* stack_;
  std::map<LandingPage, QWidget*> pages_;
  LandingDesktopPage* desktop_ = nullptr;
  LandingSettingsPage* settings_ = nullptr;
};

}  // namespace tilora
