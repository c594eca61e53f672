#include "preferences/views/HotkeyView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tilora {

// Shows the chord only: recording, the clear button and the chord's text as
// Linux users write it are still missing.
HotkeyView::HotkeyView(const KeyTable& keys, QWidget* parent)
    : QWidget(parent), keys_(keys), text_(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(text_);
}

void HotkeyView::setShowClearButton(bool) {}

void HotkeyView::setChord(std::optional<KeyChord> chord) {
  chord_ = std::move(chord);
  redraw();
}

void HotkeyView::redraw() {
  text_->setText(chord_ ? QString::fromStdString(chord_->key) : QString());
}

}  // namespace tilora
