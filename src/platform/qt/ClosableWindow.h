#pragma once

#include <QCloseEvent>
#include <QWidget>
#include <functional>
#include <utility>

namespace tilora {

// A top-level window that tells when the window manager closes it.
class ClosableWindow : public QWidget {
 public:
  explicit ClosableWindow(std::function<void()> closed) : closed_(std::move(closed)) {}

  // Tells nobody from now on.
  void forget() { closed_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    // A copy: the owner may destroy this window's view, and with it `closed_`.
    if (auto closed = closed_) closed();
  }

 private:
  std::function<void()> closed_;
};

}  // namespace tilora
