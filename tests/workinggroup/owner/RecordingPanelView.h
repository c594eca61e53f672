#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workinggroup/WorkingGroupPanelView.h"

namespace tilora::testing {

// What the panel windows went through; kept by the test while the owner
// holds the window.
struct PanelLog {
  // Every window made, with the content rectangle it was made with.
  std::vector<Rect> created;
  // Requests in order: "setFrame", "show", "hide", "fadeIn 0.1", "activate".
  std::vector<std::string> calls;
  Rect frame;
  // The width the panel lays its rows out in, when its window system measures
  // it in other units than the program's pixels.
  std::optional<double> contentWidth;
  bool visible = false;
  int statesDrawn = 0;
};

// A panel window that draws nothing and writes down what it was asked to do.
class RecordingPanelView : public WorkingGroupPanelView {
 public:
  explicit RecordingPanelView(std::shared_ptr<PanelLog> log) : log_(std::move(log)) {}

  static Factory factory(const std::shared_ptr<PanelLog>& log) {
    return [log](Rect frame, Links) {
      log->created.push_back(frame);
      return std::make_unique<RecordingPanelView>(log);
    };
  }

  void setFrame(Rect frame) override {
    log_->frame = frame;
    log_->calls.push_back("setFrame");
  }
  double contentWidth() const override { return log_->contentWidth.value_or(log_->frame.width); }
  void show() override {
    log_->visible = true;
    log_->calls.push_back("show");
  }
  void hide() override {
    log_->visible = false;
    log_->calls.push_back("hide");
  }
  void fadeIn(double seconds) override { log_->calls.push_back("fadeIn " + format(seconds)); }
  void activateApplication() override { log_->calls.push_back("activate"); }
  void stateChanged(const WorkingGroupState&) override { ++log_->statesDrawn; }

 private:
  static std::string format(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    return text;
  }

  std::shared_ptr<PanelLog> log_;
};

}  // namespace tilora::testing
