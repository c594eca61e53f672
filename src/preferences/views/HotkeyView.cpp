/*
 * A field that shows a key chord and, while recording, turns Qt key events into the recorder's
 * event flags and feeds them to `recorder_`. Each step the recorder returns is applied: it
 * records, clears, cancels or refuses. `startRecording` and `stopRecording` pair the link's begin
 * and end calls, and `redraw` rebuilds the labels and the clear button from `chord_`,
 * `recording_`, `refusal_` and the link. `changeChord` tells `changed_` and `setChord` does not,
 * so a chord that comes from the shortcut store is shown without being written back.
 */
#include "preferences/views/HotkeyView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <utility>
#include <variant>

#include "keyboard/ShortcutManager.h"
#include "keyboard/layoutmode/ShortcutsState.h"
#include "platform/KeyEvents.h"
#include "store/ChordText.h"

namespace tilora {

namespace {

// A smaller corner radius when the clear button sits beside the field, a rounder one when the
// field stands alone.
constexpr qreal kRadiusWithClearButton = 3;
constexpr qreal kRadiusAlone = 10;
// The alpha given to the Text colour to fill the field while recording.
constexpr qreal kHighlightOpacity = 0.2;
// Qt timestamps are in milliseconds; the recorder takes seconds.
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr qreal kNoteFontScale = 0.8;

// Pairs a Qt modifier with the event flag it stands for.
struct QtModifier {
  Qt::KeyboardModifier modifier;
  std::uint64_t flag;
};

// Super comes to Qt as Meta.
constexpr std::array<QtModifier, 4> kQtModifiers = {{
    {Qt::ControlModifier, EventFlags::control},
    {Qt::AltModifier, EventFlags::option},
    {Qt::ShiftModifier, EventFlags::shift},
    {Qt::MetaModifier, EventFlags::command},
}};

// Tests each of the four entries, so Ctrl+Shift gives control | shift and any other modifier adds
// nothing.
std::uint64_t eventFlagsOf(Qt::KeyboardModifiers modifiers) {
  std::uint64_t flags = 0;
  for (const auto& [modifier, flag] : kQtModifiers) {
    if (modifiers.testFlag(modifier)) flags |= flag;
  }
  return flags;
}

// The flag of a modifier key; zero for any other key.
std::uint64_t modifierFlagOfKey(int key) {
  // Meta and both Super keys map to command, matching the Meta entry of kQtModifiers.
  switch (key) {
    case Qt::Key_Control:
      return EventFlags::control;
    case Qt::Key_Alt:
      return EventFlags::option;
    case Qt::Key_Shift:
      return EventFlags::shift;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return EventFlags::command;
    default:
      return 0;
  }
}

// For example, a timestamp of 1500 gives 1.5 seconds.
double secondsOf(const QKeyEvent& event) {
  return static_cast<double>(event.timestamp()) / kMillisecondsPerSecond;
}

}  // namespace

// `keys_` is a reference, so the key table must outlive the view; `recorder_` is built from the
// same table.
HotkeyView::HotkeyView(const KeyTable& keys, QWidget* parent)
    : QWidget(parent),
      keys_(keys),
      recorder_(keys),
      text_(new QLabel(this)),
      note_(new QLabel(this)),
      clear_(new QToolButton(this)) {
  // StrongFocus lets the field take focus by click or by Tab, so it can receive keys.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  text_->setAlignment(Qt::AlignCenter);
  note_->setAlignment(Qt::AlignCenter);
  QFont small = note_->font();
  small.setPointSizeF(small.pointSizeF() * kNoteFontScale);
  note_->setFont(small);
  QPalette warning = note_->palette();
  warning.setColor(QPalette::WindowText, QColor(0xc0, 0x39, 0x2b));
  note_->setPalette(warning);
  clear_->setAutoRaise(true);
  clear_->setText(QStringLiteral("\u2715"));
  clear_->setToolTip(QStringLiteral("Clear"));
  // The button never takes focus, so a click on it does not move focus away from the field.
  clear_->setFocusPolicy(Qt::NoFocus);
  // Stops recording first so the link's begin and end calls stay paired, then empties the chord
  // and tells the listener.
  QObject::connect(clear_, &QToolButton::clicked, [this] {
    if (recording_) stopRecording();
    changeChord(std::nullopt);
  });

  auto* lines = new QVBoxLayout;
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  lines->addWidget(text_);
  lines->addWidget(note_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 1, 2, 1);
  layout->setSpacing(2);
  layout->addLayout(lines, 1);
  layout->addWidget(clear_);
  // Fills the labels and sets the clear button's visibility before the first show.
  redraw();
}

HotkeyView::~HotkeyView() {
  // Cancelled first, because the store callback captures `this` and must not run on a destroyed
  // view.
  storeObservation_.cancel();
  // Gives back the program's hotkeys if the view dies mid-recording.
  if (recording_ && link_) link_->endRecording();
}

// The ordering is link, listener, current chord, then observation. `setChord` does not notify, so
// showing the stored chord writes nothing back. `shortcuts` is captured by reference and must
// outlive the view.
void HotkeyView::bindToStoredHotkey(ShortcutManager& shortcuts, std::int32_t type) {
  setRecordingLink(&shortcuts);
  onChordChanged([&shortcuts, type](const std::optional<KeyChord>& chord) {
    shortcuts.send(ShortcutsActions::UpdateShortcut{chord, type});
  });
  setChord(storedChordOfType(shortcuts.state(), type, keys_));
  // Cancels an earlier binding so that rebinding never leaves two observers.
  storeObservation_.cancel();
  storeObservation_ =
      shortcuts.observe([this, type](const ShortcutsAction& action, const ShortcutsState& state) {
        // Only a response from the store refreshes the chord; other actions are ignored.
        if (std::holds_alternative<ShortcutsActions::ShortcutsResponse>(action)) {
          setChord(storedChordOfType(state, type, keys_));
        }
      });
}

void HotkeyView::setShowClearButton(bool show) {
  showClearButton_ = show;
  redraw();
}

void HotkeyView::setChord(std::optional<KeyChord> chord) {
  chord_ = std::move(chord);
  redraw();
}

QString HotkeyView::text() const {
  return text_->text();
}

QString HotkeyView::note() const {
  return note_->isHidden() ? QString() : note_->text();
}

void HotkeyView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = showClearButton_ ? kRadiusWithClearButton : kRadiusAlone;
  // Insets by half a pixel so the one-pixel antialiased border falls inside the widget.
  const QRectF field = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = palette().color(QPalette::Base);
  if (recording_) {
    fill = palette().color(QPalette::Text);
    fill.setAlphaF(kHighlightOpacity);
  }
  painter.setBrush(fill);
  painter.setPen(QPen(palette().color(QPalette::Mid), 1));
  painter.drawRoundedRect(field, radius, radius);
}

void HotkeyView::mousePressEvent(QMouseEvent* event) {
  // The event is accepted even when already recording, so the click does not reach the parent.
  if (event->button() == Qt::LeftButton && !recording_) startRecording();
  event->accept();
}

void HotkeyView::keyPressEvent(QKeyEvent* event) {
  // When not recording, only an unmodified Space on an enabled field starts recording; every other
  // key goes to QWidget.
  if (!recording_) {
    // Space starts recording from the keyboard, as a click does.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && isEnabled()) {
      startRecording();
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
    return;
  }
  // While recording, every key is accepted, so Esc or Tab never reaches an enclosing dialog.
  event->accept();
  // Ignoring auto-repeat means a held key gives one step, not many.
  if (event->isAutoRepeat()) return;
  const std::uint64_t flags = eventFlagsOf(event->modifiers());
  // Adds the pressed key's own flag so the set includes it, whatever the event's modifiers report.
  if (const std::uint64_t modifier = modifierFlagOfKey(event->key())) {
    apply(recorder_.modifiersChanged(flags | modifier, secondsOf(*event)));
  } else {
    // A non-modifier key goes to the recorder by its native virtual key with the modifiers held.
    apply(recorder_.keyDown(event->nativeVirtualKey(), flags));
  }
}

void HotkeyView::keyReleaseEvent(QKeyEvent* event) {
  const std::uint64_t modifier = modifierFlagOfKey(event->key());
  // Only modifier releases during recording matter; others go to QWidget.
  if (!recording_ || event->isAutoRepeat() || modifier == 0) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
  // Removes the released key's flag: releasing Shift while Ctrl+Shift is held leaves control.
  const std::uint64_t flags = eventFlagsOf(event->modifiers()) & ~modifier;
  apply(recorder_.modifiersChanged(flags, secondsOf(*event)));
}

void HotkeyView::focusOutEvent(QFocusEvent* event) {
  // Leaving the field ends recording, so the program's hotkeys come back.
  if (recording_) stopRecording();
  QWidget::focusOutEvent(event);
}

void HotkeyView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Disabling mid-recording ends it. `redraw` runs because the clear button's visibility depends
    // on isEnabled.
    if (!isEnabled() && recording_) stopRecording();
    redraw();
  }
  QWidget::changeEvent(event);
}

bool HotkeyView::focusNextPrevChild(bool next) {
  // Returning false keeps Tab in the field, where it arrives as a key press to record.
  return recording_ ? false : QWidget::focusNextPrevChild(next);
}

// Clears the old refusal and restarts the recorder before asking the link to let go of the
// hotkeys.
void HotkeyView::startRecording() {
  recording_ = true;
  refusal_.clear();
  recorder_.restart();
  setFocus(Qt::MouseFocusReason);
  if (link_) link_->beginRecording();
  redraw();
}

void HotkeyView::stopRecording() {
  recording_ = false;
  refusal_.clear();
  if (link_) link_->endRecording();
  redraw();
}

// A refusal keeps recording on and only shows the reason; every other non-none step ends
// recording.
void HotkeyView::apply(const RecorderStep& step) {
  switch (step.kind) {
    case RecorderStep::Kind::none:
      return;
    case RecorderStep::Kind::recorded:
      stopRecording();
      changeChord(step.chord);
      return;
    case RecorderStep::Kind::cleared:
      stopRecording();
      changeChord(std::nullopt);
      return;
    case RecorderStep::Kind::cancelled:
      stopRecording();
      return;
    case RecorderStep::Kind::refused:
      refusal_ = QString::fromStdString(step.reason);
      redraw();
      return;
  }
}

// Unlike setChord, this notifies `changed_`, so it is used for user actions only.
void HotkeyView::changeChord(std::optional<KeyChord> chord) {
  chord_ = std::move(chord);
  redraw();
  if (changed_) changed_(chord_);
}

void HotkeyView::redraw() {
  const QString chordLine = chord_ ? QString::fromStdString(chordText(*chord_)) : QString();
  // While recording, the prompt replaces the chord.
  text_->setText(recording_ ? QString::fromLatin1(kRecordingPrompt) : chordLine);
  QString note = refusal_;
  // The taken note is shown only outside recording and needs a link; `stopRecording` has already
  // cleared any refusal.
  if (!recording_ && chord_ && link_ && link_->isTakenByAnotherProgram(*chord_)) {
    note = QString::fromLatin1(kTakenNote);
  }
  note_->setText(note);
  // An empty note is hidden, so `note()` returns an empty string.
  note_->setVisible(!note.isEmpty());
  // While recording, the button is shown even with no chord, so the user can clear from the
  // prompt.
  clear_->setVisible(showClearButton_ && isEnabled() && (chord_ || recording_));
  setToolTip(note);
  update();
}

}  // namespace tilora
