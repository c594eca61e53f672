// The matrix run: the built tilora program under each window manager with
// real applications, each checked by the frame a person sees (within 2 px):
// a rule at launch, layout mode Left / Up / Enter, a maximized window laid
// out, a remembered frame restored. Prints a table.
//
//   tilora_x11_matrix [openbox|xfwm4|fluxbox|icewm|metacity ...]

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "MatrixRun.h"

namespace {

using tilora::matrix::Outcome;
using tilora::testing::WindowManager;

std::vector<WindowManager> chosen(int argc, char** argv) {
  std::vector<WindowManager> managers;
  for (int i = 1; i < argc; ++i) {
    for (auto manager : tilora::testing::kWindowManagers) {
      if (tilora::testing::nameOf(manager) == argv[i]) managers.push_back(manager);
    }
  }
  if (argc <= 1)
    managers.assign(tilora::testing::kWindowManagers.begin(),
                    tilora::testing::kWindowManagers.end());
  return managers;
}

std::string frameText(const tilora::Rect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%g,%g %gx%g", r.x, r.y, r.width, r.height);
  return text;
}

void print(const Outcome& outcome) {
  std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", outcome.windowManager.c_str(),
              outcome.application.c_str(), outcome.check.c_str(), outcome.ok ? "ok" : "FAIL",
              frameText(outcome.seen).c_str(), frameText(outcome.expected).c_str(),
              outcome.note.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const auto applications = tilora::matrix::matrixApplications(TILORA_MATRIX_QT_WINDOW);
  std::printf("| window manager | application | check | result | seen | expected | note |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  int failed = 0, total = 0;
  for (auto manager : chosen(argc, argv)) {
    try {
      for (const auto& outcome : tilora::matrix::runMatrix(manager, applications, TILORA_PROGRAM)) {
        print(outcome);
        ++total;
        if (!outcome.ok) ++failed;
      }
    } catch (const std::exception& error) {
      std::printf("| %s | | | FAIL | | | %s |\n", tilora::testing::nameOf(manager).c_str(),
                  error.what());
      ++failed;
    }
  }
  std::printf("\n%d of %d checks failed\n", failed, total);
  return failed == 0 ? 0 : 1;
}
