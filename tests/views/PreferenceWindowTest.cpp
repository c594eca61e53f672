#include "preferences/views/PreferenceWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>

#include "views/DocsScreenshot.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

class PreferenceWindowTest : public PreferenceFixture {
 protected:
  void open(PreferenceType pane) {
    view = std::make_unique<PreferenceWindow>(pane, Rect{384, 216, 1152, 648}, preferenceLinks,
                                              PreferenceWindowView::Intents{.closed = [this] {
                                                ++closings;
                                                view.reset();
                                              }});
    view->show();
  }

  Strings sidebarLabels() {
    Strings labels;
    for (int row = 0; row < view->sidebar().count(); ++row) {
      labels.push_back(view->sidebar().item(row)->text().toStdString());
    }
    return labels;
  }

  // A click of the left button at `at` in the sidebar's viewport.
  void clickSidebar(QPoint at) {
    QWidget* viewport = view->sidebar().viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  std::string shownPaneNote() {
    auto* note = view->panes().currentWidget()->findChild<QLabel*>("comingNote");
    return note ? note->text().toStdString() : std::string();
  }

  std::unique_ptr<PreferenceWindow> view;
  int closings = 0;
};

TEST_F(PreferenceWindowTest, IsAnOrdinaryWindowWithThePanesInOrderAndTheAskedOneSelected) {
  open(PreferenceType::about);

  QWidget& window = view->window();
  EXPECT_EQ(window.windowTitle().toStdString(), "Tilora preferences");
  EXPECT_EQ(window.geometry(), QRect(384, 216, 1152, 648));
  EXPECT_EQ(window.minimumSize(), QSize(880, 500));
  EXPECT_EQ(window.windowType(), Qt::Window);
  EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_GE(view->sidebar().minimumWidth(), 160);
  EXPECT_EQ(sidebarLabels(), (Strings{"General", "Hotkeys", "Working group", "Rules", "Main window",
                                      "Excluded", "About"}));
  for (int row = 0; row < view->sidebar().count(); ++row) {
    EXPECT_FALSE(view->sidebar().item(row)->icon().isNull()) << row;
  }
  EXPECT_EQ(view->selection(), PreferenceType::about);
  EXPECT_EQ(view->panes().currentIndex(), 6);
}

TEST_F(PreferenceWindowTest, AClickOnTheSidebarsEmptyAreaKeepsThePaneSelected) {
  open(PreferenceType::general);
  view->select(PreferenceType::rules);
  const QRect lastRow = view->sidebar().visualItemRect(view->sidebar().item(6));
  ASSERT_LT(lastRow.bottom() + 20, view->sidebar().viewport()->height());

  clickSidebar({lastRow.center().x(), lastRow.bottom() + 15});

  EXPECT_EQ(view->selection(), PreferenceType::rules);
  EXPECT_EQ(shownPaneNote(), "Rules are edited here in a coming version.");

  clickSidebar(view->sidebar().visualItemRect(view->sidebar().item(4)).center());
  EXPECT_EQ(view->selection(), PreferenceType::mainWindow);
  EXPECT_NE(shownPaneNote().find("coming version"), std::string::npos);
}

TEST_F(PreferenceWindowTest, PanesStillToComeSayTheyAreComing) {
  open(PreferenceType::general);
  for (auto pane : {PreferenceType::rules, PreferenceType::mainWindow, PreferenceType::excluded}) {
    view->select(pane);
    EXPECT_NE(shownPaneNote().find("in a coming version."), std::string::npos)
        << static_cast<int>(pane);
  }
}

TEST_F(PreferenceWindowTest, MoreHotkeysSelectsTheHotkeysPane) {
  open(PreferenceType::general);

  find<QAbstractButton>(view->window(), "moreHotkeys")->click();

  EXPECT_EQ(view->selection(), PreferenceType::hotkeys);
  EXPECT_EQ(view->panes().currentIndex(), 1);
}

TEST_F(PreferenceWindowTest, ClosedByTheWindowManagerItTellsTheOwnerAndGoesAway) {
  open(PreferenceType::general);
  QPointer<QWidget> window = &view->window();

  window->close();

  EXPECT_EQ(closings, 1);
  EXPECT_EQ(view, nullptr);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

TEST_F(PreferenceWindowTest, DroppedByItsOwnerItLeavesWithoutTellingIt) {
  open(PreferenceType::general);
  QPointer<QWidget> window = &view->window();

  view.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_FALSE(window);
  EXPECT_EQ(closings, 0);
}

// Each pane fills the window. With TILORA_SCREENSHOTS set to a folder, the
// General and About panes are written there as the README shows them
// ("preferences-general.png", "@2x" at a device pixel ratio of 2).
TEST_F(PreferenceWindowTest, PanesRenderAtTheWindowsSize) {
  open(PreferenceType::general);
  view->window().resize(900, 620);
  for (auto [pane, name] :
       {std::pair{PreferenceType::general, "general"}, std::pair{PreferenceType::about, "about"}}) {
    view->select(pane);
    EXPECT_EQ(view->window().grab().deviceIndependentSize().toSize(), QSize(900, 620)) << name;
    EXPECT_TRUE(saveDocsScreenshot(view->window(), QStringLiteral("preferences-%1").arg(name)));
  }
}

}  // namespace
}  // namespace tilora::testing
