/*
 * Tests x11clients::read against windows created directly on a private X server with no window
 * manager, their properties written by the test with xcb. It covers a full set of properties
 * landing in their fields, the title fallback from _NET_WM_NAME to WM_NAME to empty, neutral
 * defaults on a bare window, and a destroyed window reading as absent while the rest of its batch
 * still reads. One server serves the suite, and each test opens its own connection to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11ClientProperties.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::XServer;

// Client windows made directly on a server without a window manager, their
// properties set by the test, read back as the backend reads them.
class X11ClientPropertiesTest : public ::testing::Test {
 protected:
  // One server for all tests; x_ is a member, so each test's connection closes before
  // TearDownTestSuite drops the server.
  static void SetUpTestSuite() { server = std::make_unique<XServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  // Creates a borderless child of the root that is never mapped; the given position and size are
  // what placement.client reports.
  xcb_window_t createWindow(std::int16_t x, std::int16_t y, std::uint16_t width,
                            std::uint16_t height) {
    xcb_window_t window = xcb_generate_id(x_->raw());
    xcb_create_window(x_->raw(), XCB_COPY_FROM_PARENT, window, x_->root(), x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
  }

  // Format 8 with a byte count, so embedded NUL bytes are written as they are; the type defaults
  // to STRING and callers pass UTF8_STRING where needed.
  void setText(xcb_window_t window, Atom property, const std::string& text,
               xcb_atom_t type = XCB_ATOM_STRING) {
    xcb_change_property(x_->raw(), XCB_PROP_MODE_REPLACE, window, x_->atom(property), type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
  }

  // Format 32, the count being the number of values.
  void setValues(xcb_window_t window, Atom property, xcb_atom_t type,
                 const std::vector<std::uint32_t>& values) {
    xcb_change_property(x_->raw(), XCB_PROP_MODE_REPLACE, window, x_->atom(property), type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
  }

  std::optional<ClientProperties> read(xcb_window_t window) {
    // Reads a batch of one window; at(0) throws if the result holds no entry.
    return x11clients::read(*x_, std::vector<xcb_window_t>{window}).at(0);
  }

  static inline std::unique_ptr<XServer> server;
  std::unique_ptr<X11Connection> x_ = X11Connection::open(server->display());
};

TEST_F(X11ClientPropertiesTest, ReadsEachPropertyIntoItsField) {
  xcb_window_t owner = createWindow(0, 0, 100, 100);
  xcb_window_t window = createWindow(30, 40, 400, 300);
  // Both name properties carry different values so the test shows that _NET_WM_NAME wins.
  setText(window, Atom::_NET_WM_NAME, "notes \xe2\x80\x94 Editor", x_->atom(Atom::UTF8_STRING));
  setText(window, Atom::WM_NAME, "notes - Editor");
  // Instance name then class name, each NUL-terminated; the explicit length 14 keeps the NULs that
  // the one-argument string constructor would cut at.
  setText(window, Atom::WM_CLASS, std::string("editor\0Editor\0", 14));
  setValues(window, Atom::_NET_WM_PID, XCB_ATOM_CARDINAL, {4242});
  setText(window, Atom::WM_CLIENT_MACHINE, "workstation");
  setText(window, Atom::_GTK_APPLICATION_ID, "org.example.Editor", x_->atom(Atom::UTF8_STRING));
  setText(window, Atom::_KDE_NET_WM_DESKTOP_FILE, "org.example.editor",
          x_->atom(Atom::UTF8_STRING));
  setValues(window, Atom::_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM,
            {x_->atom(Atom::_NET_WM_WINDOW_TYPE_DIALOG)});
  setValues(window, Atom::_NET_WM_STATE, XCB_ATOM_ATOM,
            {x_->atom(Atom::_NET_WM_STATE_FULLSCREEN), x_->atom(Atom::_NET_WM_STATE_SKIP_TASKBAR)});
  setValues(window, Atom::WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, {owner});
  // Compared below as the same four values in the same order.
  setValues(window, Atom::_NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, {1, 2, 20, 4});

  auto client = read(window);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->window, window);
  EXPECT_EQ(client->title, "notes \xe2\x80\x94 Editor");
  EXPECT_EQ(client->instanceName, "editor");
  EXPECT_EQ(client->className, "Editor");
  EXPECT_EQ(client->pid, 4242u);
  EXPECT_EQ(client->machine, "workstation");
  EXPECT_EQ(client->gtkApplicationId, "org.example.Editor");
  EXPECT_EQ(client->kdeDesktopFile, "org.example.editor");
  EXPECT_EQ(client->types, std::vector<xcb_atom_t>{x_->atom(Atom::_NET_WM_WINDOW_TYPE_DIALOG)});
  EXPECT_EQ(client->states, (std::vector<xcb_atom_t>{x_->atom(Atom::_NET_WM_STATE_FULLSCREEN),
                                                     x_->atom(Atom::_NET_WM_STATE_SKIP_TASKBAR)}));
  EXPECT_EQ(client->transientFor, owner);
  // The creation geometry: x 30, y 40, 400 wide, 300 high.
  EXPECT_EQ(client->placement.client, (Rect{30, 40, 400, 300}));
  EXPECT_EQ(client->placement.extents, (FrameExtents{1, 2, 20, 4}));
}

TEST_F(X11ClientPropertiesTest, TheTitleIsTheNetNameElseTheIcccmNameElseEmpty) {
  struct Case {
    const char* what;
    std::optional<std::string> netName;
    std::optional<std::string> name;
    std::string title;
  };
  // An empty _NET_WM_NAME still wins over WM_NAME, so presence and not content decides.
  const Case cases[] = {
      {"both", "net name", "name", "net name"},
      {"only WM_NAME", std::nullopt, "name", "name"},
      {"only _NET_WM_NAME", "net name", std::nullopt, "net name"},
      {"an empty _NET_WM_NAME", "", "name", ""},
      {"neither", std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // A fresh window per case keeps properties from leaking between cases.
    xcb_window_t window = createWindow(0, 0, 10, 10);
    if (c.netName) setText(window, Atom::_NET_WM_NAME, *c.netName, x_->atom(Atom::UTF8_STRING));
    if (c.name) setText(window, Atom::WM_NAME, *c.name);
    auto client = read(window);
    ASSERT_TRUE(client) << c.what;
    EXPECT_EQ(client->title, c.title) << c.what;
  }
}

TEST_F(X11ClientPropertiesTest, AWindowWithoutPropertiesReadsAsNeutral) {
  auto client = read(createWindow(5, 6, 70, 80));
  ASSERT_TRUE(client);
  EXPECT_EQ(client->title, "");
  EXPECT_EQ(client->instanceName, "");
  EXPECT_EQ(client->className, "");
  EXPECT_EQ(client->pid, std::nullopt);
  EXPECT_EQ(client->machine, "");
  EXPECT_EQ(client->gtkApplicationId, std::nullopt);
  EXPECT_EQ(client->kdeDesktopFile, std::nullopt);
  EXPECT_TRUE(client->types.empty());
  EXPECT_TRUE(client->states.empty());
  // No WM_TRANSIENT_FOR reads as XCB_WINDOW_NONE, while the pid and the two desktop ids read as
  // absent and text fields as empty.
  EXPECT_EQ(client->transientFor, xcb_window_t(XCB_WINDOW_NONE));
  EXPECT_EQ(client->placement.client, (Rect{5, 6, 70, 80}));
  EXPECT_EQ(client->placement.extents, FrameExtents{});
}

TEST_F(X11ClientPropertiesTest, AWindowThatIsGoneReadsAsAbsentAmongTheOthers) {
  xcb_window_t kept = createWindow(0, 0, 10, 10);
  xcb_window_t gone = createWindow(0, 0, 10, 10);
  setText(kept, Atom::WM_NAME, "kept");
  setText(gone, Atom::WM_NAME, "gone");
  // Destroyed before the read, after its WM_NAME was set.
  xcb_destroy_window(x_->raw(), gone);

  // Results follow the order of the input windows, so the gone window is entry 0 and the kept one
  // entry 1.
  auto clients = x11clients::read(*x_, std::vector<xcb_window_t>{gone, kept});
  ASSERT_EQ(clients.size(), 2u);
  EXPECT_FALSE(clients[0]);
  ASSERT_TRUE(clients[1]);
  EXPECT_EQ(clients[1]->title, "kept");
}

}  // namespace
}  // namespace tilora
