// A client for the X11 tests: opens, changes and closes windows as the lines
// on its standard input say, and answers each line once the X server has
// handled its requests (after a round trip), so a test never has to guess.
//
//   open NAME [class=INSTANCE,CLASS] [pid=N|self] [machine=HOST] [title=WORD]
//             [geometry=WxH+X+Y] [min=WxH] [transient=NAME] [type=normal|dialog|dock]
//             [strut=L,R,T,B,LSY,LEY,RSY,REY,TSX,TEX,BSX,BEX] [skiptaskbar]
//             [gtk=ID] [kde=ID] [leader=NAME|self] [inc=WxH] [shadow=L,R,T,B]
//             [gravity=static] [unmapped]                -> "ok 0x<window id>"
//
// unmapped makes the window and leaves it unmapped, as toolkits prepare a
// window some milliseconds before they show it; show maps it.
//
// shadow= draws the window's own title bar as GTK does: no decorations from
// the window manager (_MOTIF_WM_HINTS), an invisible margin (_GTK_FRAME_EXTENTS).
//   title NAME TEXT...                                   -> "ok"
//   show NAME                                            -> "ok"
//   hide NAME      (withdraws it as toolkits hide a window) -> "ok"
//   iconify NAME   (asks the window manager to minimize it) -> "ok"
//   close NAME                                           -> "ok"
//   quit
//
// Anything it cannot do is answered "error <reason>".

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Geometry {
  int x = 0, y = 0, width = 300, height = 200;
  bool positioned = false;
};

class Client {
 public:
  Client() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) {
      std::cout << "error cannot connect" << std::endl;
      std::exit(1);
    }
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~Client() { xcb_disconnect(connection_); }

  std::string run(const std::string& line) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    if (command == "open") return open(name, words);
    auto window = windows_.find(name);
    if (window == windows_.end()) return "error no window " + name;
    if (command == "title") return title(window->second, rest(words));
    if (command == "show") return show(window->second);
    if (command == "hide") return hide(window->second);
    if (command == "iconify") return iconify(window->second);
    if (command == "close") return close(window);
    return "error unknown command " + command;
  }

 private:
  std::string open(const std::string& name, std::istringstream& words) {
    std::map<std::string, std::string> options;
    for (std::string word; words >> word;) {
      auto equals = word.find('=');
      options[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
    }
    Geometry geometry;
    if (options.contains("geometry")) geometry = parseGeometry(options["geometry"]);
    xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, geometry.x,
                      geometry.y, geometry.width, geometry.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, 0, nullptr);
    setProperties(window, options, geometry);
    if (!options.contains("unmapped")) xcb_map_window(connection_, window);
    windows_[name] = window;
    std::ostringstream answer;
    answer << "ok 0x" << std::hex << window;
    return roundTrip(answer.str());
  }

  void setProperties(xcb_window_t window, std::map<std::string, std::string>& options,
                     const Geometry& geometry) {
    if (options.contains("class")) {
      std::string value = options["class"];
      value[value.find(',')] = '\0';
      setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, value + '\0');
    }
    if (options.contains("title")) title(window, options["title"]);
    if (options.contains("pid")) {
      std::uint32_t pid = options["pid"] == "self" ? std::uint32_t(getpid())
                                                   : std::uint32_t(std::stoul(options["pid"]));
      setCardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
      setText(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING,
              options.contains("machine") ? options["machine"] : hostname());
    }
    if (options.contains("gtk"))
      setText(window, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), options["gtk"]);
    if (options.contains("kde")) {
      setText(window, atom("_KDE_NET_WM_DESKTOP_FILE"), atom("UTF8_STRING"), options["kde"]);
    }
    setSizeHints(window, options, geometry);
    if (options.contains("transient")) {
      xcb_window_t parent = windows_.at(options["transient"]);
      xcb_icccm_set_wm_transient_for(connection_, window, parent);
    }
    if (options.contains("type")) {
      setCardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                   {atom("_NET_WM_WINDOW_TYPE_" + upper(options["type"]))});
    }
    if (options.contains("strut")) {
      setCardinals(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, numbers(options["strut"]));
    }
    if (options.contains("leader")) {
      const auto& leader = options["leader"];
      setCardinals(window, "WM_CLIENT_LEADER", XCB_ATOM_WINDOW,
                   {leader == "self" ? window : windows_.at(leader)});
    }
    if (options.contains("shadow")) {
      constexpr std::uint32_t kDecorationsFlag = 1 << 1;
      setCardinals(window, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"),
                   {kDecorationsFlag, 0, 0, 0, 0});
      setCardinals(window, "_GTK_FRAME_EXTENTS", XCB_ATOM_CARDINAL, numbers(options["shadow"]));
    }
    if (options.contains("skiptaskbar")) {
      setCardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM, {atom("_NET_WM_STATE_SKIP_TASKBAR")});
    }
  }

  void setSizeHints(xcb_window_t window, std::map<std::string, std::string>& options,
                    const Geometry& geometry) {
    xcb_size_hints_t hints{};
    if (geometry.positioned) {
      xcb_icccm_size_hints_set_position(&hints, 1, geometry.x, geometry.y);
      xcb_icccm_size_hints_set_size(&hints, 1, geometry.width, geometry.height);
    }
    if (options.contains("gravity") && options["gravity"] == "static") {
      xcb_icccm_size_hints_set_win_gravity(&hints, XCB_GRAVITY_STATIC);
    }
    if (options.contains("min")) {
      Geometry min = parseGeometry(options["min"]);
      xcb_icccm_size_hints_set_min_size(&hints, min.width, min.height);
    }
    if (options.contains("inc")) {
      Geometry increment = parseGeometry(options["inc"]);
      xcb_icccm_size_hints_set_resize_inc(&hints, increment.width, increment.height);
    }
    xcb_icccm_set_wm_normal_hints(connection_, window, &hints);
  }

  std::string title(xcb_window_t window, const std::string& text) {
    setText(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), text);
    setText(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, text);
    return roundTrip("ok");
  }

  // Unmaps the window and tells the window manager with a synthetic
  // UnmapNotify on the root window, as the ICCCM asks of a client that
  // withdraws a window (Qt and GTK hide windows so before destroying them).
  std::string show(xcb_window_t window) {
    xcb_map_window(connection_, window);
    return roundTrip("ok");
  }

  std::string hide(xcb_window_t window) {
    xcb_unmap_window(connection_, window);
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = screen_->root;
    event.window = window;
    sendToRoot(event);
    return roundTrip("ok");
  }

  // WM_CHANGE_STATE with IconicState, as the ICCCM asks for minimizing.
  std::string iconify(xcb_window_t window) {
    constexpr std::uint32_t kIconicState = 3;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_CHANGE_STATE");
    event.data.data32[0] = kIconicState;
    sendToRoot(event);
    return roundTrip("ok");
  }

  // Events go out as 32 bytes, whatever the size of their structure.
  template <typename Event>
  void sendToRoot(const Event& event) {
    std::array<char, 32> bytes{};
    static_assert(sizeof event <= bytes.size());
    std::memcpy(bytes.data(), &event, sizeof event);
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   bytes.data());
  }

  std::string close(std::map<std::string, xcb_window_t>::iterator window) {
    xcb_destroy_window(connection_, window->second);
    windows_.erase(window);
    return roundTrip("ok");
  }

  std::string roundTrip(std::string answer) {
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return answer;
  }

  xcb_atom_t atom(const std::string& name) {
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.c_str()),
        nullptr);
    xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return result;
  }

  void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& text) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        std::uint32_t(text.size()), text.data());
  }

  void setCardinals(xcb_window_t window, const std::string& property, xcb_atom_t type,
                    const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                        std::uint32_t(values.size()), values.data());
  }

  static Geometry parseGeometry(const std::string& text) {
    Geometry geometry;
    char separator1 = 0, separator2 = 0;
    std::istringstream in(text);
    in >> geometry.width;
    in.ignore(1);
    in >> geometry.height;
    if (in >> separator1 >> geometry.x >> separator2 >> geometry.y) geometry.positioned = true;
    return geometry;
  }

  static std::vector<std::uint32_t> numbers(const std::string& text) {
    std::vector<std::uint32_t> values;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
      values.push_back(std::uint32_t(std::stoul(part)));
    return values;
  }

  static std::string upper(std::string text) {
    for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  static std::string rest(std::istringstream& words) {
    std::string text;
    std::getline(words >> std::ws, text);
    return text;
  }

  static std::string hostname() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
  }

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
  std::map<std::string, xcb_window_t> windows_;
};

}  // namespace

int main() {
  Client client;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "quit") break;
    if (line.empty()) continue;
    std::cout << client.run(line) << std::endl;
  }
  return 0;
}
