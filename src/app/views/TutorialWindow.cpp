/*
 * Builds the tutorial's Qt window: a TutorialScreen that paints the layer pictures, with child
 * widgets laid over it in one padded column. The top texts and a corner close button share the top
 * grid cell, the end buttons sit centred between two stretches, and the bubble row and chord
 * displays sit at the bottom. All widgets are made once in the constructor; render passes the
 * state to the screen and then only shows or hides each widget by its layer, and setKeyCombo
 * switches the layout chord between showing a chord and recording one. Every click and Esc reaches
 * the owner through tell.
 */
#include "app/views/TutorialWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/views/BubbleRow.h"
#include "app/views/LargeButton.h"
#include "app/views/TutorialPainter.h"
#include "app/views/TutorialScreen.h"
#include "platform/qt/ScreenPixels.h"
#include "preferences/views/HotkeyView.h"
#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

// Text sizes in logical pixels, as the screen was drawn at.
constexpr int kTitlePixels = 26;
// The floor for titleFont's shrinking: a title still too wide at 12 pixels keeps that size.
constexpr int kSmallestTitlePixels = 12;
constexpr int kBubblePixels = 25;
constexpr int kChordPixels = 22;
constexpr int kPromptPixels = 15;
constexpr int kCornerPixels = 20;
constexpr int kBubbleRadius = 15;
constexpr int kBlockRadius = 10;
constexpr QSize kChordSize{400, 80};
// Used by setKeyCombo, instead of kChordSize, for a chord whose modifiers are doubled.
constexpr QSize kDoubledChordSize{530, 80};
constexpr int kCloseWidth = 200;
constexpr int kLearnMoreWidth = 240;
constexpr int kSpacing = 8;
constexpr int kCornerSide = 32;
constexpr int kStartOverIconSide = 22;

// The system's font at `pixels`, falling back to one that has the arrow and
// return signs the bubbles show.
QFont tutorialFont(int pixels) {
  QFont font = QApplication::font();
  font.setFamilies({font.family(), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixels);
  return font;
}

// The title font, smaller where the longest line of `text` would not fit in
// `width`.
QFont titleFont(const QString& text, int width) {
  QFont font = tutorialFont(kTitlePixels);
  const QStringList lines = text.split(QLatin1Char('\n'));
  auto widest = [&lines](const QFont& candidate) {
    const QFontMetrics metrics(candidate);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
  };
  // Shrinks one pixel at a time, for example from 26 until the widest line fits in `width`,
  // stopping at kSmallestTitlePixels even if it still does not fit.
  while (font.pixelSize() > kSmallestTitlePixels && widest(font) > width) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  return font;
}

// White text on black at 0.8, padded, in a rounded rectangle of `radius`.
QString darkBlockStyle(int radius) {
  return QStringLiteral(
             "QLabel { color: white; background-color: rgba(0, 0, 0, 80%); border-radius: "
             "%1px; padding: %2px; }")
      .arg(radius)
      .arg(TutorialPainter::kPadding);
}

}  // namespace

// intents_ is declared before window_, so it is already set when the screen's callbacks capture
// `this`; the screen's close signal reports `closed`, its Esc reports `close`.
TutorialWindow::TutorialWindow(Rect frame, Content content, Intents intents)
    : intents_(std::move(intents)),
      window_(new TutorialScreen(
          std::move(content.windows), [this] { tell(intents_.closed); },
          [this] { tell(intents_.close); })) {
  // Must come before the widgets are made: textBlock sizes its title font from the window's width.
  window_->setGeometry(ScreenPixels::toLogical(frame));
  auto* column = new QVBoxLayout(window_);
  const int padding = static_cast<int>(TutorialPainter::kPadding);
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(0);
  auto* top = new QGridLayout;
  // The texts and the close button share cell (0, 0), so the button sits at the right without
  // pushing the texts off centre.
  top->addWidget(topTexts(), 0, 0, Qt::AlignHCenter | Qt::AlignTop);
  top->addWidget(cornerCloseButton(), 0, 0, Qt::AlignRight | Qt::AlignTop);
  column->addLayout(top);
  // Equal stretches above and below keep the end buttons halfway between the top and bottom texts.
  column->addStretch(1);
  column->addWidget(endButtons(), 0, Qt::AlignCenter);
  column->addStretch(1);
  column->addWidget(bottomTexts(content), 0, Qt::AlignHCenter);
  // Runs after bottomTexts, which creates layoutChord_ and recordPrompt_.
  setKeyCombo(content.keyCombo);
  // Applies the screen's current state at once, so the widgets' visibility matches its layers
  // before the owner's first render.
  render(window_->state(), window_->layers());
}

TutorialWindow::~TutorialWindow() {
  // The QPointer is null when the screen was already destroyed, and then there is nothing to
  // release.
  if (!window_) return;
  window_->forget();
  // Hidden now so it disappears at once, though its deletion waits for a later turn of the event
  // loop.
  window_->hide();
  window_->deleteLater();
}

TutorialView::Factory TutorialWindow::factory() {
  return [](Rect frame, Content content, Intents intents) {
    return std::make_unique<TutorialWindow>(frame, std::move(content), std::move(intents));
  };
}

TutorialScreen& TutorialWindow::window() {
  return *window_;
}

void TutorialWindow::show() {
  window_->show();
  window_->raise();
  window_->activateWindow();
  window_->setFocus(Qt::ActiveWindowFocusReason);
}

void TutorialWindow::render(const TutorialState& state, const TutorialLayers& layers) {
  window_->draw(state, layers);
  welcome_->setVisible(layers.welcomeText);
  groupIntroduction_->setVisible(layers.groupIntroduction);
  // The texts of the group lesson lie above the panel's backdrop, those of
  // the layout lesson below it: one row shows whichever is drawn.
  bubbles_->setTexts(state.texts);
  // Hidden whenever there is no text, even while a text layer is on.
  bubbles_->setVisible((layers.layoutTexts || layers.groupTexts) && !state.texts.empty());
  layoutChordColumn_->setVisible(layers.layoutChord);
  groupChord_->setVisible(layers.groupChord);
  endButtons_->setVisible(layers.endButtons);
}

void TutorialWindow::setKeyCombo(std::optional<KeyChord> chord) {
  // No chord means recording: the display stays enabled so it can record, and the prompt is shown;
  // with a chord it is disabled and only shows it.
  const bool recorder = !chord;
  // The size is set before the chord is moved out: 530 by 80 for doubled modifiers, 400 by 80
  // otherwise or when recording.
  layoutChord_->setFixedSize(chord && chord->doubledModifiers ? kDoubledChordSize : kChordSize);
  layoutChord_->setChord(std::move(chord));
  layoutChord_->setEnabled(recorder);
  recordPrompt_->setVisible(recorder);
}

QWidget* TutorialWindow::topTexts() {
  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  // textBlock reads window_'s width, set in the constructor before this runs.
  welcome_ = textBlock("welcomeText", kWelcomeText);
  groupIntroduction_ = textBlock("groupIntroduction", kGroupIntroduction);
  column->addWidget(welcome_, 0, Qt::AlignHCenter);
  column->addWidget(groupIntroduction_, 0, Qt::AlignHCenter);
  return texts;
}

QWidget* TutorialWindow::endButtons() {
  endButtons_ = new QWidget;
  // Both large buttons end the tutorial through the close intent; only startOver reports restart.
  auto* close = new LargeButton(QStringLiteral("Close"), TutorialColours::gray, Qt::white,
                                [this] { tell(intents_.close); });
  close->setObjectName(QStringLiteral("closeButton"));
  close->setFixedWidth(kCloseWidth);
  auto* learnMore = new LargeButton(QStringLiteral("Learn more tips"), TutorialColours::blue,
                                    Qt::white, [this] { tell(intents_.close); });
  learnMore->setObjectName(QStringLiteral("learnMoreTips"));
  learnMore->setFixedWidth(kLearnMoreWidth);
  auto* startOver = new QToolButton;
  startOver->setObjectName(QStringLiteral("startOver"));
  startOver->setText(QStringLiteral("Start over the tutorial"));
  startOver->setIcon(symbolIcon("arrow.clockwise.circle", Qt::white));
  startOver->setIconSize(QSize(kStartOverIconSide, kStartOverIconSide));
  startOver->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  startOver->setCursor(Qt::PointingHandCursor);
  // Without focus the button never takes the keyboard focus, so keys keep reaching the window.
  startOver->setFocusPolicy(Qt::NoFocus);
  startOver->setFont(tutorialFont(kPromptPixels));
  startOver->setStyleSheet(
      QStringLiteral("QToolButton { color: white; background-color: rgba(0, 0, 0, 50%); border: "
                     "none; border-radius: 10px; padding: %1px; }")
          .arg(kSpacing));
  // Passing startOver as the context ends the connection when the button is destroyed.
  QObject::connect(startOver, &QToolButton::clicked, startOver, [this] { tell(intents_.restart); });

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(kSpacing * 2);
  buttons->addWidget(close);
  buttons->addWidget(learnMore);
  auto* column = new QVBoxLayout(endButtons_);
  column->setSpacing(kSpacing * 2);
  column->addLayout(buttons);
  column->addWidget(startOver, 0, Qt::AlignHCenter);
  return endButtons_;
}

QWidget* TutorialWindow::bottomTexts(const Content& content) {
  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);
  bubbles_ = new BubbleRow(tutorialFont(kBubblePixels), darkBlockStyle(kBubbleRadius));
  bubbles_->setObjectName(QStringLiteral("bubbles"));
  column->addWidget(bubbles_, 0, Qt::AlignHCenter);

  layoutChordColumn_ = new QWidget;
  auto* recorder = new QVBoxLayout(layoutChordColumn_);
  recorder->setContentsMargins(0, 0, 0, 0);
  recorder->setSpacing(kSpacing);
  recordPrompt_ = new QLabel(QString::fromLatin1(kRecordPrompt));
  recordPrompt_->setObjectName(QStringLiteral("recordPrompt"));
  recordPrompt_->setFont(tutorialFont(kPromptPixels));
  recordPrompt_->setStyleSheet(darkBlockStyle(kBlockRadius));
  layoutChord_ = chordDisplay("layoutChord", *content.keyTable);
  layoutChord_->setRecordingLink(content.recording);
  // Copies the intent before calling it, as tell does, and skips an empty one.
  layoutChord_->onChordChanged([this](const std::optional<KeyChord>& chord) {
    if (auto recorded = intents_.layoutChordRecorded) recorded(chord);
  });
  recorder->addWidget(recordPrompt_, 0, Qt::AlignHCenter);
  recorder->addWidget(layoutChord_, 0, Qt::AlignHCenter);
  column->addWidget(layoutChordColumn_, 0, Qt::AlignHCenter);

  // A display only: disabled, at the plain size, showing the group chord from the content.
  groupChord_ = chordDisplay("groupChord", *content.keyTable);
  groupChord_->setChord(content.groupKeyCombo);
  groupChord_->setFixedSize(kChordSize);
  groupChord_->setEnabled(false);
  column->addWidget(groupChord_, 0, Qt::AlignHCenter);
  return texts;
}

QToolButton* TutorialWindow::cornerCloseButton() {
  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("closeTutorial"));
  close->setText(QStringLiteral("\u00D7"));
  close->setToolTip(QStringLiteral("Close the tutorial"));
  close->setFixedSize(kCornerSide, kCornerSide);
  close->setCursor(Qt::PointingHandCursor);
  close->setFocusPolicy(Qt::NoFocus);
  close->setFont(tutorialFont(kCornerPixels));
  // A radius of 16 is half the 32-pixel side, which makes the button a circle.
  close->setStyleSheet(QStringLiteral(
      "QToolButton { color: white; background-color: rgba(0, 0, 0, 60%); border: none; "
      "border-radius: 16px; padding-bottom: 3px; }"
      "QToolButton:pressed { background-color: rgba(0, 0, 0, 30%); }"));
  QObject::connect(close, &QToolButton::clicked, close, [this] { tell(intents_.close); });
  return close;
}

QLabel* TutorialWindow::textBlock(const char* name, const char* text) {
  auto* block = new QLabel(QString::fromUtf8(text));
  block->setObjectName(QString::fromLatin1(name));
  // Plain text, so the texts' characters are shown as written and never read as markup.
  block->setTextFormat(Qt::PlainText);
  block->setAlignment(Qt::AlignCenter);
  // Room for the text's padding and the window's.
  const int room = window_->width() - static_cast<int>(4 * TutorialPainter::kPadding);
  block->setFont(titleFont(block->text(), room));
  block->setStyleSheet(darkBlockStyle(kBlockRadius));
  return block;
}

HotkeyView* TutorialWindow::chordDisplay(const char* name, const KeyTable& keys) {
  auto* display = new HotkeyView(keys);
  display->setObjectName(QString::fromLatin1(name));
  display->setFont(tutorialFont(kChordPixels));
  // Disabled, it only shows the chord: as clearly as when it records.
  QPalette palette = display->palette();
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   palette.color(QPalette::Active, QPalette::WindowText));
  display->setPalette(palette);
  return display;
}

void TutorialWindow::tell(const std::function<void()>& intent) const {
  // An empty intent is skipped.
  if (auto copy = intent) copy();
}

}  // namespace tilora
