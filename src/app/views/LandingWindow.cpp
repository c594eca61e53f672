/*
 * Builds and drives the first-run window: a ClosableWindow holding a QStackedWidget with the
 * welcome, desktop, settings and tutorial pages, each registered in pages_. Buttons don't change
 * pages themselves; each calls a member of the Intents it was given. The owner answers through
 * showPage and passes desktop findings through showDesktop. Return and Enter go through a window
 * action to the current page's default button, which buttonRow sets and showPage focuses; on the
 * settings page the recorder takes focus instead. The destructor hides the window and defers its
 * deletion.
 */
#include "app/views/LandingWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "app/views/LandingArtwork.h"
#include "app/views/LandingDesktopPage.h"
#include "app/views/LandingSettingsPage.h"
#include "platform/qt/ClosableWindow.h"
#include "platform/qt/ScreenPixels.h"
#include "preferences/views/HotkeyView.h"

namespace tilora {

namespace {

constexpr int kMargin = 20;
constexpr int kPictureWidth = 190;
constexpr int kGap = 16;

QLabel* heading(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.4);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

QLabel* paragraph(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

// The buttons at the foot of a page, to the right; the last is the default.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  // The leading stretch pushes the buttons to the right edge.
  row->addStretch(1);
  QPushButton* last = nullptr;
  for (QPushButton* button : buttons) {
    row->addWidget(button);
    last = button;
  }
  // An empty list leaves the row with no default button.
  if (last) last->setDefault(true);
  return row;
}

// A page over the background `background`: the picture `picture` on the left,
// then `content` over the buttons.
QWidget* picturePage(const char* background, const char* picture, QVBoxLayout* content) {
  // The page itself is an ArtworkView, so the background gradient fills the whole page behind the
  // columns.
  auto* page = new ArtworkView(QString::fromLatin1(background));
  auto* columns = new QHBoxLayout(page);
  columns->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  columns->setSpacing(kGap);
  auto* art = new ArtworkView(QString::fromLatin1(picture));
  art->setObjectName(QString::fromLatin1(picture));
  art->setFixedWidth(kPictureWidth);
  columns->addWidget(art);
  // Stretch factor 1 gives the content all the width left after the 190-wide picture, the gap and
  // the margins.
  columns->addLayout(content, 1);
  return page;
}

}  // namespace

LandingWindow::LandingWindow(Rect frame, PreferenceLinks& links, Intents intents)
    : intents_(std::move(intents)),
      window_(new ClosableWindow([this] {
        // Copies `closed` before calling it, as the buttons do, and skips it when it is empty.
        if (auto closed = intents_.closed) closed();
      })),
      stack_(new QStackedWidget(window_)) {
  window_->setWindowTitle(QString::fromUtf8(landingTitle(LandingPage::welcome)));
  // Closing this window alone does not quit the application, even when it is the last window
  // shown.
  window_->setAttribute(Qt::WA_QuitOnClose, false);
  window_->setWindowFlag(Qt::WindowStaysOnTopHint);
  QRect geometry(QPoint(0, 0), kSize);
  // The window is centred on the middle of `frame` after ScreenPixels::toLogical converts it, and
  // kept at the fixed size kSize.
  geometry.moveCenter(ScreenPixels::toLogical(frame).center());
  window_->setGeometry(geometry);
  window_->setFixedSize(kSize);

  stack_->setObjectName(QStringLiteral("pages"));
  // The first page added becomes the stack's current page, so the window opens on the welcome
  // page.
  addPage(LandingPage::welcome, welcomePage());
  addPage(LandingPage::desktop, desktopPage());
  addPage(LandingPage::settings, settingsPage(links));
  addPage(LandingPage::tutorial, tutorialPage());
  auto* enter = new QAction(window_);
  // Covers both the main Return key and the keypad Enter. Because the action belongs to the
  // window, it fires whichever child has focus.
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  QObject::connect(enter, &QAction::triggered, window_, [this] { pressDefaultButton(); });
  window_->addAction(enter);
  auto* whole = new QVBoxLayout(window_);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->addWidget(stack_);
}

LandingWindow::~LandingWindow() {
  if (!window_) return;
  window_->forget();
  window_->hide();
  // deleteLater rather than delete: a button's handler may drop this view, and the widgets under
  // that handler must outlive it.
  window_->deleteLater();
}

LandingView::Factory LandingWindow::factory() {
  return [](Rect frame, PreferenceLinks& links, Intents intents) {
    return std::make_unique<LandingWindow>(frame, links, std::move(intents));
  };
}

QWidget& LandingWindow::window() {
  return *window_;
}

void LandingWindow::show() {
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void LandingWindow::showPage(LandingPage page) {
  // Switches the stack and the title together.
  stack_->setCurrentWidget(pages_.at(page));
  window_->setWindowTitle(QString::fromUtf8(landingTitle(page)));
  // The settings page is there for the layout hotkey: its recorder takes the
  // keys; elsewhere the page's main button does.
  if (page == LandingPage::settings) {
    settings_->recorder().setFocus();
  } else if (QPushButton* main = defaultButton(page)) {
    main->setFocus();
  }
}

QPushButton* LandingWindow::defaultButton(LandingPage page) const {
  // findChildren searches all descendants, so buttons nested in the page's layouts are found;
  // buttonRow marks the last button of a row, such as "Start the tutorial" on the tutorial page.
  for (QPushButton* button : pages_.at(page)->findChildren<QPushButton*>()) {
    if (button->isDefault()) return button;
  }
  return nullptr;
}

// Return presses the page's main button, as in a dialog, unless the recorder
// is recording it.
void LandingWindow::pressDefaultButton() {
  if (settings_->recorder().isRecording()) return;
  // page() is empty when the stack shows a widget that was not registered through addPage.
  if (auto current = page()) {
    if (QPushButton* main = defaultButton(*current)) main->click();
  }
}

void LandingWindow::showDesktop(const DesktopReport& report) {
  desktop_->showReport(report);
}

std::optional<LandingPage> LandingWindow::page() const {
  // A linear search over pages_, comparing each widget with the stack's current one.
  for (const auto& [page, widget] : pages_) {
    if (widget == stack_->currentWidget()) return page;
  }
  return std::nullopt;
}

void LandingWindow::addPage(LandingPage page, QWidget* widget) {
  // pages_ maps the page to its widget for showPage and defaultButton; the stack takes the widget
  // as its child.
  pages_[page] = widget;
  stack_->addWidget(widget);
}

QPushButton* LandingWindow::button(const QString& text, const char* name,
                                   std::function<void()> Intents::*intent) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  // The connection's context is the button, so it ends when the button is destroyed; `intent`
  // picks which Intents member runs, such as &Intents::next.
  QObject::connect(button, &QPushButton::clicked, button, [this, intent] {
    // A copy: the owner may drop this view while the intent runs.
    if (auto act = intents_.*intent) act();
  });
  return button;
}

QWidget* LandingWindow::welcomePage() {
  auto* content = new QVBoxLayout;
  content->addWidget(heading(QStringLiteral("Welcome to Tilora")));
  content->addWidget(paragraph(
      QStringLiteral("Tilora puts your windows where you want them: a half, a third or a cell of "
                     "a grid with one hotkey, and each application where it belongs when it "
                     "opens.")));
  content->addStretch(1);
  content->addLayout(
      buttonRow({button(QStringLiteral("Let's Start"), "letsStart", &Intents::letsStart)}));
  // The background and picture names must match entries in LandingArtwork's tables, or nothing is
  // drawn there.
  return picturePage("tutorial-1-bg", "tutorial-1", content);
}

QWidget* LandingWindow::desktopPage() {
  auto* content = new QVBoxLayout;
  content->addWidget(heading(QStringLiteral("Your desktop")));
  // Kept so showDesktop can pass reports to it.
  desktop_ = new LandingDesktopPage;
  content->addWidget(desktop_);
  content->addStretch(1);
  content->addLayout(
      buttonRow({button(QStringLiteral("Check Again"), "checkAgain", &Intents::checkAgain)}));
  return picturePage("tutorial-2-bg", "tutorial-2", content);
}

QWidget* LandingWindow::settingsPage(PreferenceLinks& links) {
  // A plain widget rather than an ArtworkView, so this page has neither a picture nor a gradient.
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  // Kept so showPage and pressDefaultButton can reach its recorder.
  settings_ = new LandingSettingsPage(links);
  column->addWidget(settings_);
  column->addStretch(1);
  column->addLayout(buttonRow({button(QStringLiteral("Next"), "next", &Intents::next)}));
  return page;
}

QWidget* LandingWindow::tutorialPage() {
  auto* content = new QVBoxLayout;
  content->addWidget(heading(QStringLiteral("Ready to go")));
  content->addWidget(paragraph(
      QStringLiteral("A short interactive tutorial shows you how to lay out windows with the "
                     "keyboard and the mouse. You can start it later from the preferences, "
                     "too.")));
  content->addStretch(1);
  // Skip comes first and "Start the tutorial" last, so Return starts the tutorial.
  content->addLayout(buttonRow(
      {button(QStringLiteral("Skip"), "skip", &Intents::skip),
       button(QStringLiteral("Start the tutorial"), "startTutorial", &Intents::startTutorial)}));
  return picturePage("tutorial-3-bg", "tutorial-3", content);
}

}  // namespace tilora
