/*
 * Follows the clients an EWMH window manager lists and tells subscribers how they change.
 * initialize runs start, which selects events first and then reads the screens, the client list,
 * the active window and the current desktop, so that no change falls between the read and the
 * events. Each known client becomes an X11Window kept in windows_ in list order and filed under an
 * X11Application in applications_. X11 events reach the refresh methods through find, and only
 * known windows are handled. Root coordinates become program coordinates by subtracting origin_,
 * and windows made but not yet shown wait in appearing_ until the client list names them.
 */
#include "platform/x11/X11WindowObservation.h"

#include <algorithm>

#include "arch/DebugLog.h"
#include "platform/x11/ApplicationIdLookup.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11SizeHints.h"
#include "platform/x11/X11TrackedScreen.h"
#include "platform/x11/X11WindowManager.h"

namespace tilora {

namespace {

bool listed(const std::vector<xcb_window_t>& list, xcb_window_t window) {
  return std::find(list.begin(), list.end(), window) != list.end();
}

// Only the position moves: a root x of 100 with an origin x of 20 gives a program x of 80, and the
// size is kept.
Rect inProgram(Rect root, Point origin) {
  return {root.x - origin.x, root.y - origin.y, root.width, root.height};
}

}  // namespace

// The constructor is private and is reached through new, so every instance lives in a shared_ptr,
// which initialize and listenForEvents need for shared_from_this and weak_from_this.
std::shared_ptr<X11WindowObservation> X11WindowObservation::create(X11Connection& connection,
                                                                   X11Screens& screens,
                                                                   Scheduler& mainQueue) {
  return std::shared_ptr<X11WindowObservation>(
      new X11WindowObservation(connection, screens, mainQueue));
}

X11WindowObservation::X11WindowObservation(X11Connection& connection, X11Screens& screens,
                                           Scheduler& mainQueue)
    : x_(connection), screenServices_(screens), mainQueue_(mainQueue) {}

// The connection handlers capture a raw this, so each one has to go before the object does.
X11WindowObservation::~X11WindowObservation() {
  for (auto id : handlers_) x_.removeEventHandler(id);
}

// done is never called from inside this call; it runs on a later turn of the main queue, with a
// null observation and the message when start failed.
void X11WindowObservation::initialize(std::function<void(Result)> done) {
  auto error = start();
  Result result = error.empty() ? Result{shared_from_this(), {}} : Result{nullptr, error};
  mainQueue_.post([done = std::move(done), result = std::move(result)] { done(result); });
}

// A failed start leaves started_ false, so a later call tries again. Screens are read before the
// client list so that origin_ is set when the first frames are computed, and passing false makes
// the windows present at start arrive without events.
std::string X11WindowObservation::start() {
  if (started_) return {};
  if (!X11WindowManager::find(x_)) return "No EWMH window manager is running";
  listenForEvents();
  refreshScreens(false);
  readClientList(false);
  readActiveWindow(false);
  readCurrentDesktop(false);
  started_ = true;
  return {};
}

// The handlers and the callbacks of X11AppearingWindows capture a raw this, which holds because
// the destructor removes the handlers and appearingWindows_ is owned by this object.
void X11WindowObservation::listenForEvents() {
  x_.selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
  appearingWindows_ = std::make_unique<X11AppearingWindows>(
      x_, mainQueue_,
      [this](const ClientProperties& properties, const X11SizeHints& sizeHints) {
        appearingReady(properties, sizeHints);
      },
      [this](xcb_window_t window) { appearingLeft(window); }, [this] { return shownBorder_; });
  // The event is cast to the type its response code names, and property changes are split between
  // the root window and known clients.
  handlers_.push_back(x_.addEventHandler(XCB_PROPERTY_NOTIFY, [this](const auto& event) {
    onPropertyNotify(reinterpret_cast<const xcb_property_notify_event_t&>(event));
  }));
  handlers_.push_back(x_.addEventHandler(XCB_CONFIGURE_NOTIFY, [this](const auto& event) {
    if (auto window = find(reinterpret_cast<const xcb_configure_notify_event_t&>(event).window)) {
      refreshFrame(window);
    }
  }));
  handlers_.push_back(x_.addEventHandler(XCB_REPARENT_NOTIFY, [this](const auto& event) {
    if (auto window = find(reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window)) {
      refreshFrame(window);
    }
  }));
  handlers_.push_back(x_.addEventHandler(XCB_UNMAP_NOTIFY, [this](const auto& event) {
    if (auto window = find(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window)) {
      // The frame is not read here, so a window hidden before it is destroyed leaves its last
      // shown frame in place.
      window->properties_.mapped = false;
    }
  }));
  // Mapping clears madeAt_ and reads the frame again, and that read announces where the window now
  // stands.
  handlers_.push_back(x_.addEventHandler(XCB_MAP_NOTIFY, [this](const auto& event) {
    if (auto window = find(reinterpret_cast<const xcb_map_notify_event_t&>(event).window)) {
      window->properties_.mapped = true;
      // Shown: where its program made it no longer counts.
      window->madeAt_.reset();
      refreshFrame(window);
    }
  }));
  handlers_.push_back(x_.addEventHandler(XCB_DESTROY_NOTIFY, [this](const auto& event) {
    if (auto window = find(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window)) {
      remove(window);
    }
  }));
  // Only a weak pointer is held, so a screen change reported after this object is gone does
  // nothing.
  screenServices_.subscribe([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->refreshScreens(true);
  });
}

void X11WindowObservation::subscribe(ObservationHandlers handlers) {
  subscribers_.push_back(std::move(handlers));
}

// Copied in _NET_CLIENT_LIST order, the order readClientList sorts windows_ into.
std::vector<WindowRef> X11WindowObservation::knownWindows() const {
  return {windows_.begin(), windows_.end()};
}

void X11WindowObservation::onPropertyNotify(const xcb_property_notify_event_t& event) {
  if (event.window == x_.root()) {
    onRootProperty(event.atom);
  } else if (auto window = find(event.window)) {
    onClientProperty(window, event.atom);
  }
}

void X11WindowObservation::onRootProperty(xcb_atom_t property) {
  if (property == x_.atom(Atom::_NET_CLIENT_LIST)) {
    debugTrace("new window: client list changed");
    readClientList(true);
  } else if (property == x_.atom(Atom::_NET_ACTIVE_WINDOW)) {
    readActiveWindow(true);
  } else if (property == x_.atom(Atom::_NET_CURRENT_DESKTOP)) {
    readCurrentDesktop(true);
  }
}

// WM_NORMAL_HINTS replace the stored size hints without any event.
void X11WindowObservation::onClientProperty(const WindowPtr& window, xcb_atom_t property) {
  if (property == x_.atom(Atom::_NET_WM_NAME) || property == x_.atom(Atom::WM_NAME)) {
    refreshTitle(window);
  } else if (property == x_.atom(Atom::_NET_FRAME_EXTENTS) ||
             property == x_.atom(Atom::_GTK_FRAME_EXTENTS)) {
    refreshFrame(window);
  } else if (property == x_.atom(Atom::_NET_WM_STATE)) {
    refreshStates(window);
  } else if (property == XCB_ATOM_WM_NORMAL_HINTS) {
    window->sizeHints_ = X11SizeHints::read(x_, window->id());
  } else if (property == x_.atom(Atom::WM_STATE)) {
    refreshWithdrawn(window);
  }
}

// Known windows missing from the list are removed first, over a copy because remove erases from
// windows_. ignored_ is pruned as well, so an id that leaves the list and comes back is read
// again.
void X11WindowObservation::readClientList(bool announce) {
  const auto list = x11clients::clientList(x_);
  for (const auto& window : std::vector<WindowPtr>(windows_)) {
    if (!listed(list, window->id())) remove(window);
  }
  std::erase_if(ignored_, [&](xcb_window_t window) { return !listed(list, window); });
  std::vector<xcb_window_t> fresh;
  for (auto window : list) {
    if (!find(window) && !ignored_.contains(window)) fresh.push_back(window);
  }
  if (fresh.empty()) return;
  debugTrace("new window: client list read; ", fresh.size(), " new");
  addClients(fresh, announce);
  // Each window ranks by the place of its id in the list, and every id in windows_ is listed by
  // now: with a list of A, B, C and windows_ holding B, C, A, the result is A, B, C.
  std::stable_sort(windows_.begin(), windows_.end(), [&](const auto& a, const auto& b) {
    return std::find(list.begin(), list.end(), a->id()) <
           std::find(list.begin(), list.end(), b->id());
  });
  // The window manager may have activated a window before listing it.
  readActiveWindow(announce);
  debugTrace("new window: active window read");
}

// Every request goes out before the first reply is waited for: one round
// trip for all the windows.
void X11WindowObservation::addClients(const std::vector<xcb_window_t>& windows, bool announce) {
  // Events are selected before the first read, so that no change falls between.
  std::vector<xcb_void_cookie_t> selections;
  // hints[i], selections[i] and clients[i] all belong to windows[i].
  std::vector<xcb_get_property_cookie_t> hints;
  for (auto window : windows) {
    selections.push_back(selectClientEvents(window));
    hints.push_back(X11SizeHints::request(x_, window));
  }
  auto clients = x11clients::read(x_, windows);
  debugTrace("new window: properties read");
  // The server has handled the selections by the time the reads are answered.
  for (auto selection : selections) x_.check(selection, "client window events");
  for (std::size_t i = 0; i < clients.size(); ++i) {
    // The size-hint reply is waited for even for windows skipped below, so every cookie is
    // answered.
    auto sizeHints = X11SizeHints::wait(x_, hints[i]);
    debugTrace("new window: selection checked, size hints read");
    // Appearing ends for every listed window before the null check, so a window whose properties
    // could not be read leaves appearing too.
    const auto madeAt = stopAppearing(windows[i]);
    if (!clients[i]) continue;
    // An unmanageable client is stored in ignored_ and is not read again while it stays listed.
    if (!clients[i]->isManageable(x_)) {
      ignored_.insert(clients[i]->window);
      continue;
    }
    addClient(std::move(*clients[i]), sizeHints, madeAt, announce);
  }
}

// Placed before it was shown: where its program made it counts until its
// window manager shows it.
void X11WindowObservation::addClient(ClientProperties properties, X11SizeHints sizeHints,
                                     std::optional<Rect> madeAt, bool announce) {
  bool launched = false;
  auto application = applicationFor(properties, launched);
  // main is read before the window is added, so a change of main window caused by this window can
  // be detected.
  const auto mainBefore = application->main();
  const bool mainCandidate = properties.isMainCandidate(x_);
  auto window = std::make_shared<X11Window>(std::move(properties), sizeHints, application, origin_,
                                            mainCandidate);
  takeStates(*window);
  noteBorder(*window);
  if (madeAt) window->madeAt_ = madeAt;
  application->add(window);
  windows_.push_back(window);
  // Windows found at start are filed without any event.
  if (!announce) return;
  // applicationLaunched goes out before the window's windowCreated, so subscribers know the
  // application before its window.
  if (launched)
    notify(&ObservationHandlers::applicationLaunched, true, ApplicationRef(application));
  debugTrace("new window: announcing; ", window->id());
  notify(&ObservationHandlers::windowCreated, true, WindowRef(window));
  debugTrace("new window: announced");
  if (application->main() != mainBefore) {
    notify(&ObservationHandlers::mainWindowChanged, ApplicationRef(application));
  }
}

// A window that claims the process id of an application it is not one of is
// filed by its WM_CLASS instead.
std::string X11WindowObservation::applicationKeyOf(const ClientProperties& properties) const {
  // An application key already in use by an application that does not admit this window is
  // replaced by the class key, so the window is filed separately.
  const auto key = properties.applicationKey();
  const auto claimed = applications_.find(key);
  if (claimed != applications_.end() && !claimed->second->admits(properties)) {
    return properties.classKey();
  }
  return key;
}

X11WindowObservation::ApplicationPtr X11WindowObservation::applicationFor(
    const ClientProperties& properties, bool& launched) {
  const auto key = applicationKeyOf(properties);
  // operator[] inserts a null pointer for a new key, and that null is what marks the application
  // as launched.
  auto& application = applications_[key];
  launched = !application;
  if (launched) {
    debugTrace("new window: application id lookup");
    auto id = applicationIdOf(properties);
    debugTrace("new window: application id found; ", id ? id->c_str() : "(none)");
    application = std::make_shared<X11Application>(key, std::move(id), properties);
  }
  return application;
}

// The window gets the application it will be filed under once shown; a new
// application is not filed (nor launched) before that.
void X11WindowObservation::appearingReady(ClientProperties properties, X11SizeHints sizeHints) {
  const auto key = applicationKeyOf(properties);
  const auto filed = applications_.find(key);
  // A missing application is built here but not put into applications_, so nothing is launched
  // until the window is listed.
  auto application =
      filed != applications_.end()
          ? filed->second
          : std::make_shared<X11Application>(key, applicationIdOf(properties), properties);
  const bool mainCandidate = properties.isMainCandidate(x_);
  auto window = std::make_shared<X11Window>(std::move(properties), sizeHints, application, origin_,
                                            mainCandidate);
  window->appearing_ = true;
  takeStates(*window);
  // Told again: where its program made it stays what the first placing found.
  if (const auto told = appearing_.find(window->id()); told != appearing_.end()) {
    window->madeAt_ = told->second.window->madeAt();
  }
  appearingLeft(window->id());
  appearing_[window->id()] = {window, application};
  debugTrace("new window: appearing; ", window->id());
  notify(&ObservationHandlers::windowAppearing, WindowRef(window));
}

// The border of a window, once its window manager has given it one.
void X11WindowObservation::noteBorder(const X11Window& window) {
  const ClientPlacement& placement = window.placement();
  // Only a framed window with non-zero extents updates shownBorder_, which X11AppearingWindows
  // reads through its callback.
  if (placement.framed && placement.extents != FrameExtents{}) {
    shownBorder_ = placement.extents;
  }
}

std::optional<Rect> X11WindowObservation::stopAppearing(xcb_window_t window) {
  // madeAt is read before forget and is empty for a window that never appeared.
  const auto appeared = appearing_.find(window);
  const auto madeAt =
      appeared != appearing_.end() ? appeared->second.window->madeAt() : std::nullopt;
  appearingWindows_->forget(window);
  return madeAt;
}

void X11WindowObservation::appearingLeft(xcb_window_t window) {
  auto found = appearing_.find(window);
  if (found == appearing_.end()) return;
  // The replaced window object becomes invalid so holders of its reference can tell, and no event
  // is sent.
  found->second.window->valid_ = false;
  appearing_.erase(found);
}

void X11WindowObservation::remove(const WindowPtr& window) {
  // valid_ makes a second removal do nothing, for example a DestroyNotify followed by a client
  // list without the window.
  if (!window->valid_) return;
  window->valid_ = false;
  std::erase(windows_, window);
  auto application = window->x11Application();
  const auto mainBefore = application->main();
  application->remove(*window);
  notify(&ObservationHandlers::windowDestroyed, true, WindowRef(window));
  // An application that still has windows only reports a changed main window, while one left with
  // no windows is unfiled and terminated, and the front-most application is cleared if it was that
  // one.
  if (application->hasOpenWindows()) {
    if (application->main() != mainBefore) {
      notify(&ObservationHandlers::mainWindowChanged, ApplicationRef(application));
    }
    return;
  }
  applications_.erase(application->key());
  notify(&ObservationHandlers::applicationTerminated, ApplicationRef(application));
  if (frontmost_ == application) {
    frontmost_ = nullptr;
    notify(&ObservationHandlers::frontmostApplicationChanged);
  }
}

void X11WindowObservation::readActiveWindow(bool announce) {
  auto active = x11props::firstValue(
      x11props::wait(x_, x11props::request(x_, x_.root(), Atom::_NET_ACTIVE_WINDOW)).get());
  // A missing or unknown active window gives a null application, so the front-most application
  // becomes none.
  auto window = find(active.value_or(XCB_WINDOW_NONE));
  ApplicationPtr application = window ? window->x11Application() : nullptr;
  bool mainChanged = false;
  if (window) {
    const auto mainBefore = application->main();
    application->activate(window);
    mainChanged = application->main() != mainBefore;
  }
  // frontmost_ is kept current even when announce is false; only the event is held back.
  if (application != frontmost_) {
    frontmost_ = application;
    if (announce) notify(&ObservationHandlers::frontmostApplicationChanged);
  }
  if (mainChanged && announce) {
    notify(&ObservationHandlers::mainWindowChanged, ApplicationRef(application));
  }
}

void X11WindowObservation::readCurrentDesktop(bool announce) {
  auto desktop = x11props::firstValue(
      x11props::wait(x_, x11props::request(x_, x_.root(), Atom::_NET_CURRENT_DESKTOP)).get());
  // An unreadable property gives an empty value, which is stored and compared like any desktop
  // number.
  if (desktop == currentDesktop_) return;
  currentDesktop_ = desktop;
  if (announce) notify(&ObservationHandlers::spaceChanged);
}

void X11WindowObservation::refreshScreens(bool announce) {
  auto screens = screenServices_.screens();
  // The whole list is compared, so a notice that changes nothing is not announced.
  if (screens == nativeScreens_) return;
  nativeScreens_ = std::move(screens);
  origin_ = X11Screens::origin(nativeScreens_);
  // Tracked screens are rebuilt as new objects on every change.
  trackedScreens_.clear();
  for (const auto& screen : nativeScreens_) {
    trackedScreens_.push_back(
        std::make_shared<X11TrackedScreen>(screen.id, inProgram(screen.visibleFrame, origin_)));
  }
  // Windows stay where they are on the root window; their program coordinates follow.
  for (const auto& window : windows_) {
    // Frames are shifted to the new origin without any frame-change events; only
    // screenLayoutChanged is sent.
    window->frame_ = inProgram(window->properties_.placement.outer(), origin_);
  }
  if (announce) notify(&ObservationHandlers::screenLayoutChanged);
}

void X11WindowObservation::refreshFrame(const WindowPtr& window) {
  auto placement = x11clients::readPlacement(x_, window->id());
  if (!placement) return;
  // The placement is stored even for a hidden or withdrawn window, so that when it shows again its
  // frame is known.
  window->properties_.placement = *placement;
  noteBorder(*window);
  // Where a hidden or withdrawn window stands is known, but no frame of it.
  if (!window->followsFrame()) return;
  const Rect oldFrame = window->frame_;
  const Rect newFrame = inProgram(placement->outer(), origin_);
  bool ours = false;
  // moveTo returns false when the frame is unchanged and sets ours when the frame matches a
  // request made on that window, and the external flag is the opposite of ours.
  if (!window->moveTo(newFrame, ours)) return;
  notify(&ObservationHandlers::windowFrameChanged, !ours, WindowRef(window), oldFrame, newFrame);
}

void X11WindowObservation::refreshWithdrawn(const WindowPtr& window) {
  const auto withdrawn = x11clients::withdrawn(x_, window->id());
  // An unreadable WM_STATE or an unchanged state leaves everything as it is.
  if (!withdrawn || *withdrawn == window->withdrawn_) return;
  window->withdrawn_ = *withdrawn;
  // A window that is managed again reads its frame, and that read announces where it stands.
  if (!*withdrawn) refreshFrame(window);
}

void X11WindowObservation::refreshTitle(const WindowPtr& window) {
  auto title = x11clients::readTitle(x_, window->id());
  if (!title || *title == window->properties_.title) return;
  window->properties_.title = *title;
  notify(&ObservationHandlers::windowTitleChanged, WindowRef(window));
}

void X11WindowObservation::refreshStates(const WindowPtr& window) {
  window->properties_.states = x11clients::readStates(x_, window->id());
  // Full-screen and maximized changes are stored with no event of their own.
  takeStates(*window);
}

void X11WindowObservation::takeStates(X11Window& window) const {
  const ClientProperties& properties = window.properties_;
  window.fullscreen_ = properties.hasState(x_, Atom::_NET_WM_STATE_FULLSCREEN);
  // Maximized in either direction counts as maximized.
  window.maximized_ = properties.hasState(x_, Atom::_NET_WM_STATE_MAXIMIZED_VERT) ||
                      properties.hasState(x_, Atom::_NET_WM_STATE_MAXIMIZED_HORZ);
}

xcb_void_cookie_t X11WindowObservation::selectClientEvents(xcb_window_t window) {
  // Its error is read later through x_.check in addClients, after the property reads have been
  // answered.
  return xcb_change_window_attributes_checked(x_.raw(), window, XCB_CW_EVENT_MASK,
                                              &kClientEventMask);
}

// A linear search that returns null for windows that are not known.
X11WindowObservation::WindowPtr X11WindowObservation::find(xcb_window_t window) const {
  auto found = std::find_if(windows_.begin(), windows_.end(),
                            [&](const auto& w) { return w->id() == window; });
  return found == windows_.end() ? nullptr : *found;
}

template <typename Event, typename... Args>
void X11WindowObservation::notify(Event ObservationHandlers::*event, const Args&... args) {
  // A handler may subscribe more handlers: tell the ones there now.
  const auto subscribers = subscribers_;
  for (const auto& handlers : subscribers) {
    // Handlers a subscriber left empty are skipped.
    if (handlers.*event) (handlers.*event)(args...);
  }
}

}  // namespace tilora
