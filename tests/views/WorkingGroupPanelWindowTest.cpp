/*
 * Drives the drawn working group panel over a simulated desktop. The fixture opens four windows,
 * puts them in groups and focuses them so that A ends up front-most. It builds the panel through a
 * factory that keeps a pointer to the window it makes. Tests read the panel through its layout
 * (rows, tiles, add tile, remove buttons) and through pixels of a grabbed image. They act on it by
 * sending synthetic Qt mouse and wheel events straight to the window, each followed by settle. The
 * motion tests run with the simulated compositor both on and off.
 */
#include "workinggroup/views/WorkingGroupPanelWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimCompositor.h"
#include "workinggroup/owner/WorkingGroupOwnerFixture.h"

namespace tilora::testing {
namespace {

using Layout = WorkingGroupPanelLayout;

// The drawn panel of the program, over the simulated desktop's 1920 × 1040
// visible frame: the editor's windows A, B and C in group 0 (A front-most,
// then B, then C in recent use), the viewer's window V in group 2 and no
// compositor.
// The compositor outlives the working group, whose panel follows it.
struct NoCompositor {
  SimCompositor compositor;
};

// NoCompositor is listed as the first base, so its compositor is constructed before the fixture,
// whose constructor receives the factory that hands that compositor to the panel.
class WorkingGroupPanelWindowTest : protected NoCompositor, public WorkingGroupOwnerFixture {
 protected:
  WorkingGroupPanelWindowTest() : WorkingGroupOwnerFixture(recordingFactory()) {
    sim.workspace().addApplication("/apps/editor.desktop", {.bundleId = kEditor, .name = "Editor"});
    startUp();
    // Windows open in the order V, C, B, A; the focus loop below then runs in the same order, so A
    // is the most recent and the recent-use order in group 0 is A, B, C.
    v = open(kViewer, "V");
    c = open(kEditor, "C");
    b = open(kEditor, "B");
    a = open(kEditor, "A");
    for (const auto& window : {a, b, c}) manager.addToGroup(window, 0);
    manager.addToGroup(v, 2);
    for (const auto& window : {v, c, b, a}) focus(window);
    settle();
  }

  WorkingGroupPanelView::Factory recordingFactory() {
    return [this](Rect frame, WorkingGroupPanelView::Links links) {
      // The panel's ownership passes to the caller through the unique_ptr. The test keeps only a
      // raw pointer, which is valid while the working group holds that panel.
      auto made = std::make_unique<WorkingGroupPanelWindow>(frame, std::move(links), compositor);
      window = made.get();
      return made;
    };
  }

  void show(bool singleGroup) {
    manager.showPanel(singleGroup, std::nullopt);
    settle();
  }
  QImage picture() { return window->grab().toImage(); }
  // Lets the raised window's application come forward and, a moment later,
  // the window become its main window.
  void letRaiseFinish() { scheduler.advance(0.1); }

  // Heights of the bands lighter than the panel's fill down a column with no
  // tiles in it, top to bottom.
  std::vector<int> bandHeights(const QImage& image) {
    // The column sits four pixels in from the right edge, and the fill colour is sampled two
    // pixels down, both assumed to lie on plain panel background.
    const int x = image.width() - 4;
    const QRgb fill = image.pixel(x, 2);
    std::vector<int> heights;
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
      const bool band = image.pixel(x, y) != fill;
      if (band) ++run;
      // A band is recorded only when a fill pixel ends it, so a band still open at the bottom row
      // is not counted.
      if (!band && run > 0) {
        heights.push_back(run);
        run = 0;
      }
    }
    return heights;
  }

  static QPointF centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  const Layout::Tile& tileOf(const SimDesktop::WindowPtr& w) {
    for (const auto& row : window->layout().rows) {
      for (const auto& tile : row.tiles) {
        // Tiles are matched by the window's identity; the throw turns a missing tile into a failed
        // test instead of a bad reference.
        if (tile.id == w->identity()) return tile;
      }
    }
    throw std::runtime_error("no tile for the window");
  }

  void moveTo(QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    settle();
  }
  void click(QPointF at) {
    moveTo(at);
    // The press carries LeftButton in its buttons state and the release carries none, matching the
    // buttons still held after each event as Qt reports them.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(window, &event);
    }
    settle();
  }
  // Turns the mouse wheel by `notches` (down is positive) with the pointer at `at`.
  void turnWheel(QPointF at, int notches) {
    // 120 units of angle delta is one standard wheel notch in Qt. The sign is flipped so that
    // positive notches mean scrolling down.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    settle();
  }
  // Runs Qt's event loop, where the panel's animations advance, until `done`
  // holds or a generous while has passed.
  static bool runEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    // Waits at most 20 ms per pass for new events, so the loop neither spins nor blocks past the
    // 5000 ms limit.
    while (!done() && waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return done();
  }
  std::vector<double> rowHeights(const Layout& layout) {
    std::vector<double> heights;
    for (const auto& row : layout.rows) heights.push_back(row.frame.height);
    return heights;
  }

  // Lightness of the tile's background beside its icon, where nothing else is drawn.
  int tileBackground(const QImage& image, const Rect& tile) {
    // The sample point is 6 points right of and 20 points below the tile's corner.
    return qGray(image.pixel(int(tile.x + 6), int(tile.y + 20)));
  }

  WorkingGroupPanelWindow* window = nullptr;
  SimDesktop::WindowPtr a, b, c, v;
};

TEST_F(WorkingGroupPanelWindowTest, ThreeGroupsDrawTheirRowsAtTheirHeightsWithTheSelectedTileLit) {
  show(false);
  const QImage image = picture();

  // Group 1 selected, group 2 empty, group 3 holding V, the trailing row empty.
  EXPECT_EQ(bandHeights(image), (std::vector<int>{110, 20, 60, 20}));
  // The check expects B's tile, not A's, to carry the highlight, while A and C share the unlit
  // background.
  const int selected = tileBackground(image, tileOf(b).frame);
  const int other = tileBackground(image, tileOf(c).frame);
  EXPECT_LT(selected, other) << "the selected tile sits on a darker highlight";
  EXPECT_EQ(tileBackground(image, tileOf(a).frame), other);
}

TEST_F(WorkingGroupPanelWindowTest, TheSameApplicationViewDrawsOneRow) {
  show(true);

  // In the same-application view only the selected group's row is drawn, so a single 110-high band
  // remains.
  EXPECT_EQ(bandHeights(picture()), (std::vector<int>{110}));
}

TEST_F(WorkingGroupPanelWindowTest, ClickingATileHidesThePanelAndRaisesItsWindow) {
  show(false);

  click(centreOf(tileOf(c).frame));
  letRaiseFinish();

  EXPECT_FALSE(manager.isShow());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(frontmostWindow(), c->identity());
}

TEST_F(WorkingGroupPanelWindowTest, ClickingTheBackgroundOnlyHides) {
  show(false);

  // Ten points in from the right edge at height 200 lies on the panel with no tile under it.
  click({window->width() - 10.0, 200.0});
  letRaiseFinish();

  EXPECT_FALSE(manager.isShow());
  // A stays front-most, so a background click raises nothing.
  EXPECT_EQ(frontmostWindow(), a->identity());
}

TEST_F(WorkingGroupPanelWindowTest, TheRemoveButtonOfAHoveredTileTakesTheWindowOutOfItsGroup) {
  show(false);
  // click first moves the pointer onto the tile, hovering it before pressing its remove button.
  const Rect remove = *tileOf(c).remove;

  click(centreOf(remove));

  EXPECT_EQ(group(0), (std::vector<Uuid>{a->identity(), b->identity()}));
  // Removing a window leaves the panel open.
  EXPECT_TRUE(manager.isShow());
}

TEST_F(WorkingGroupPanelWindowTest, EnteringATileReportsItsWindowAndLeavingReportsNone) {
  show(false);
  manager.installMouseMovedMonitor();
  // A first pointer move after installing the monitor, so that the later moves are reported
  // against it.
  mouse.moveMouse();

  moveTo(centreOf(tileOf(c).frame));
  EXPECT_EQ(state().hovingWindowID, c->identity());
  // C is the third tile in group 0's A, B, C order, so its index is 2.
  EXPECT_EQ(state().selectedWindowIndex, 2);

  moveTo({window->width() - 10.0, 200.0});
  EXPECT_EQ(state().hovingWindowID, std::nullopt);
}

TEST_F(WorkingGroupPanelWindowTest, HidingThePanelClosesItsOpenMenus) {
  show(false);
  click(QPointF(window->countLabelRect().center()));
  ASSERT_TRUE(window->countMenu().isVisible());
  // The add tile is clicked while the count menu is open, so both menus are open when the panel is
  // hidden.
  click(centreOf(*window->layout().rows[0].addTile));
  ASSERT_TRUE(window->addMenu() && window->addMenu()->isVisible());

  manager.hidePanel();

  EXPECT_FALSE(window->countMenu().isVisible());
  EXPECT_FALSE(window->addMenu()->isVisible());
}

TEST_F(WorkingGroupPanelWindowTest, TheAddMenuOffersTheRunningApplicationsWindows) {
  show(false);
  click(centreOf(*window->layout().rows[0].addTile));

  ASSERT_NE(window->addMenu(), nullptr);
  const auto apps = window->addMenu()->actions();
  // Only the editor was given an application entry in the fixture, so the viewer does not appear.
  ASSERT_EQ(apps.size(), 1) << "only the editor can be looked up";
  EXPECT_EQ(apps[0]->text(), "Editor");
  std::vector<std::string> items;
  for (QAction* item : apps[0]->menu()->actions()) {
    items.push_back(item->text().toStdString() + (item->isEnabled() ? "" : " (disabled)"));
  }
  // Windows already in the group are offered but disabled, listed C, B, A.
  EXPECT_EQ(items, (std::vector<std::string>{"C (disabled)", "B (disabled)", "A (disabled)"}));
}

// Thirteen windows in group 1 make its selected row wider than the screen:
// the add tile and the tiles take 16 + 13 × 165 + 140 + 16 = 2317 points.
TEST_F(WorkingGroupPanelWindowTest, TheWheelScrollsTheRowUnderThePointerAsFarAsItsLastTile) {
  std::vector<SimDesktop::WindowPtr> more;
  for (int i = 0; i < 10; ++i) {
    more.push_back(open(kEditor, "W" + std::to_string(i)));
    manager.addToGroup(more.back(), 0);
  }
  settle();
  show(false);
  const auto& rows = window->layout().rows;
  const QPointF overGroup1(window->width() / 2.0, rows[0].frame.y + 4);
  const double addTileX = rows[0].addTile->x;
  // The row starts at the 16-point margin before any scrolling.
  ASSERT_EQ(addTileX, 16);

  turnWheel(overGroup1, 1);
  EXPECT_EQ(window->layout().rows[0].addTile->x, addTileX - 165) << "a notch moves one tile";

  // Ten more notches go well past the end of the row, so this checks the clamp rather than the
  // step size.
  turnWheel(overGroup1, 10);
  const auto& tiles = window->layout().rows[0].tiles;
  EXPECT_EQ(tiles.back().frame.maxX(), window->width() - 16.0) << "the last tile stops at the end";

  // Twenty notches back overshoot the start and stop at the first position.
  turnWheel(overGroup1, -20);
  EXPECT_EQ(window->layout().rows[0].addTile->x, addTileX) << "and back to the first";

  const Rect viewer = tileOf(v).frame;
  // The viewer's row is narrower than the window, so the wheel leaves its tiles where they are.
  turnWheel(centreOf(viewer), 3);
  EXPECT_EQ(tileOf(v).frame, viewer) << "a row that fits does not scroll";
}

TEST_F(WorkingGroupPanelWindowTest, HidingThePanelScrollsItsRowsBack) {
  for (int i = 0; i < 10; ++i) manager.addToGroup(open(kEditor, "W" + std::to_string(i)), 0);
  settle();
  show(false);
  // Two notches scroll group 1's row away from its start before the panel is hidden.
  turnWheel({100.0, window->layout().rows[0].frame.y + 4}, 2);

  manager.hidePanel();
  show(false);

  // Showing the panel again puts the add tile back at the 16-point margin.
  EXPECT_EQ(window->layout().rows[0].addTile->x, 16);
}

// Down moves the selection from group 1 to group 3, past the empty group 2:
// the rows go from 110, 20, 60, 20 high to 60, 20, 110, 20.
class WorkingGroupPanelMotionTest : public WorkingGroupPanelWindowTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(WorkingGroupPanelMotionTest, RowsGlideToTheirPlacesOnlyOverACompositor) {
  const bool compositing = GetParam();
  // The parameter decides whether the simulated compositor reports itself running.
  compositor.setRunning(compositing);
  show(false);
  const std::vector<double> before{110, 20, 60, 20};
  const std::vector<double> after{60, 20, 110, 20};
  ASSERT_EQ(rowHeights(window->layout()), before);

  manager.increaseGroupIndex();
  settle();

  EXPECT_EQ(rowHeights(window->finalLayout()), after);
  // With a compositor the drawn layout still has the old heights right after the change and only
  // finalLayout holds the target; without one both already match.
  EXPECT_EQ(rowHeights(window->layout()), compositing ? before : after)
      << "the rows set out from where they were drawn";
  // Without a compositor the condition already holds, so this returns at once.
  ASSERT_TRUE(runEventsUntil([&] { return window->layout() == window->finalLayout(); }));
  EXPECT_EQ(rowHeights(window->layout()), after);
  // Tiles in an unselected row are 70×50, half the 140×100 of tiles in the selected row.
  EXPECT_EQ(tileOf(a).frame.size(), (Size{70, 50}));
  EXPECT_EQ(tileOf(v).frame.size(), (Size{140, 100}));
}

INSTANTIATE_TEST_SUITE_P(CompositorOrNot, WorkingGroupPanelMotionTest, ::testing::Bool(),
                         [](const auto& info) {
                           // Gives the two instantiations readable names in test output instead of
                           // numeric indices.
                           return info.param ? "WithCompositor" : "WithoutCompositor";
                         });

}  // namespace
}  // namespace tilora::testing
