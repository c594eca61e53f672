// The desktop program, tilora-desktop, and its composition root: the Qt
// application, the X11 backend and every owner, set up in order on Qt's event
// loop. The command line (cli/main.cpp) becomes it to run Tilora.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AppSetup.h"
#include "app/Services.h"
#include "app/control/CommandLine.h"
#include "app/control/ControlCommands.h"
#include "app/control/ControlProtocol.h"
#include "app/control/OfflineRules.h"
#include "app/views/LandingWindow.h"
#include "app/views/TrayMenuView.h"
#include "app/views/TutorialWindow.h"
#include "arch/DebugLog.h"
#include "cli/CommandClient.h"
#include "keyboard/views/LayoutGuideWindow.h"
#include "platform/ClosableKeyTap.h"
#include "platform/LaunchAtLogin.h"
#include "platform/posix/CrashHandler.h"
#include "platform/posix/SingleInstance.h"
#include "platform/posix/StoreLock.h"
#include "platform/qt/ControlServer.h"
#include "platform/qt/IconCache.h"
#include "platform/qt/QtMouseMonitor.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtUpdateFeedFetcher.h"
#include "platform/qt/QuitSignals.h"
#include "platform/qt/SocketPump.h"
#include "platform/x11/X11Compositor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "platform/x11/X11KeyEventTap.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Trust.h"
#include "platform/x11/X11WindowFrames.h"
#include "platform/x11/X11WindowObservation.h"
#include "platform/xdg/CanonicalTextEquality.h"
#include "platform/xdg/DesktopWorkspace.h"
#include "platform/xdg/JsonUserDefaults.h"
#include "platform/xdg/XdgLaunchAtLogin.h"
#include "platform/xdg/XdgPaths.h"
#include "platform/xkb/XkbKeyTable.h"
#include "preferences/views/PreferenceWindow.h"
#include "preferences/views/QuickConfigPanel.h"
#include "preferences/views/UpdateDialog.h"
#include "workinggroup/views/WorkingGroupPanelWindow.h"

namespace tilora {
namespace {

// The program's own application id: its windows are never laid out.
constexpr const char* kOwnBundleId = "tilora.desktop";

// Seconds since the epoch, with fractions, as the platform's unixTime.
double unixTime() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

using cli::print;
using cli::say;

std::filesystem::path storeFile() {
  // The store lives in a tilora folder under the XDG data home, both here and in run.
  return XdgPaths::dataHome() / "tilora" / "Tilora3.sqlite";
}

// `tilora rules export|import` while no Tilora answers: on the store file,
// holding its lock.
int runOnStoreFile(const CommandLine::Send& send) {
  const auto file = storeFile();
  // Unlike run, which waits with lockWithin, tryLock does not wait: when the lock cannot be taken
  // at once, problem() gives the reason and the command ends with status 1.
  StoreLock lock(file);
  if (!lock.tryLock()) {
    say("No Tilora answers on its socket, and the rules cannot be read or written without it: " +
        lock.problem() + ".");
    return 1;
  }
  const XkbKeyTable keys;
  // The key table lives only for this one command.
  return cli::finish(send, runRulesCommandOnStoreFile(send.request, file, keys));
}

void startCrashReports() {
  // Crash reports go to a tilora/crashes folder under the XDG state home.
  CrashHandler::install(XdgPaths::stateHome() / "tilora" / "crashes");
}

// The X11 side of the platform, on the program's one connection.
struct X11Backend {
  // Members are built in declaration order, so the screens exist before the observation and frames
  // that take them, the hotkeys before the keyboard tap that takes them, and the pump last, so its
  // dispatch callback can only run once every member exists.
  explicit X11Backend(X11Connection& connection, Scheduler& mainQueue)
      : x(connection),
        screens(connection),
        observation(X11WindowObservation::create(connection, screens, mainQueue)),
        frames(connection, screens, mainQueue),
        running(connection),
        hotkeys(connection),
        keyboard(connection, hotkeys),
        pump(connection.fileDescriptor(), [this] { dispatch(); }) {}

  // Reads what the server sent; the program ends when the server went away.
  void dispatch() {
    // After the events are handled, a dead connection makes the event loop end, and app.exec in
    // run returns 1.
    x.dispatchPendingEvents();
    if (!x.isAlive()) {
      std::fprintf(stderr, "tilora: the connection to the X display was closed.\n");
      QCoreApplication::exit(1);
    }
  }

  X11Connection& x;
  X11Screens screens;
  std::shared_ptr<X11WindowObservation> observation;
  X11WindowFrames frames;
  X11RunningApplications running;
  X11HotkeyRegistrar hotkeys;
  // Closed at the end, before the owners that handle its keys go.
  ClosableKeyTap<X11KeyEventTap> keyboard;
  // Declared last, the pump is destroyed first, so no dispatch reaches members already gone.
  SocketPump pump;
};

// Everything the owners need that is not X11.
struct Desk {
  // Platform is filled from these members by platformOf, so a Desk must outlive the Platform made
  // from it.
  QtScheduler mainQueue;
  X11Trust trust;
  DesktopWorkspace workspace;
  QtMouseMonitor mouse;
  XkbKeyTable keyTable;
  QtUpdateFeedFetcher updateFeed;
  XdgLaunchAtLogin launchAtLogin;
  JsonUserDefaults defaults;
};

// Wires the members of Desk and X11Backend into Platform's fields; the observation is reached
// through its shared pointer.
Platform platformOf(Desk& desk, X11Backend& x11) {
  return {.mainQueue = desk.mainQueue,
          .trust = desk.trust,
          .screens = x11.screens,
          .windowFrames = x11.frames,
          .observation = *x11.observation,
          .workspace = desk.workspace,
          .runningApplications = x11.running,
          .mouse = desk.mouse,
          .keyboard = x11.keyboard,
          .hotkeys = x11.hotkeys,
          .keyTable = desk.keyTable,
          .updateFeed = desk.updateFeed,
          .launchAtLogin = desk.launchAtLogin,
          .defaults = desk.defaults,
          .textEquality = canonicalTextEquality,
          .unixTime = unixTime};
}

// What the overlays share: the compositor they follow and the icons they draw.
struct Overlays {
  Overlays(X11Connection& connection, const AppCatalogue& catalogue)
      : compositor(connection), icons([catalogue](const std::string& bundleId, int side) {
          return catalogue.appIcon(bundleId, side);
        }) {}

  X11Compositor compositor;
  IconCache icons;
};

ServiceViews views(Overlays& overlays) {
  // The guide, panel and quick-config factories use the overlays they are given, so those overlays
  // must outlive every view these factories make; in run they are declared before the services
  // that hold them.
  return {.statusItem = TrayMenuView::make,
          .guide =
              [&overlays](LayoutGuideView::Intents intents) {
                return LayoutGuideWindow::make(overlays.compositor, overlays.icons,
                                               std::move(intents));
              },
          .panel = WorkingGroupPanelWindow::factory(overlays.compositor),
          .updateOutcome = UpdateDialog::present,
          .preferences = PreferenceWindow::factory(),
          .quickConfig = QuickConfigPanel::factory(overlays.icons),
          .landing = LandingWindow::factory(),
          .tutorial = TutorialWindow::factory()};
}

ProgramLinks programLinks(AppDelegate*& delegate) {
  // relaunch reads the pointer only when called, so it sees the AppDelegate that run assigns after
  // building the services; it must not be called before that.
  return {.version = {.shortVersion = TILORA_VERSION, .buildNumber = TILORA_BUILD_NUMBER},
          .ownBundleId = kOwnBundleId,
          .relaunch = [&delegate] { delegate->applicationDidFinishLaunching(); },
          .quit = [] { QCoreApplication::quit(); }};
}

int run(QApplication& app, X11Connection& connection) {
  // The socket folder must exist before anything is sent to or received on the socket.
  if (auto problem = cli::prepareSocketFolder()) {
    say(*problem);
    return 1;
  }
  const std::string socketPath = cli::socketPath();
  // On start, a framed reopen request is offered to whatever listens on the socket, with the
  // protocol's answer size and time limits.
  SingleInstance instance(socketPath,
                          cli::framedRequest({.command = ControlRequest::Command::reopen}),
                          {.maxAnswerBytes = ControlProtocol::kMaxAnswerBytes,
                           .timeoutMilliseconds = ControlProtocol::kTimeoutMilliseconds});
  // A running instance that took the request decides the exit status through its answer; something
  // else in the way is reported and ends the program; only when nobody listens does start-up go
  // on.
  switch (instance.handOverToRunningInstance()) {
    case SingleInstance::HandOver::handedOver: {
      const ControlAnswer answer = ControlProtocol::decodeAnswer(instance.answer());
      if (!answer.ok) print(stderr, answer.text);
      return answer.ok ? 0 : 1;
    }
    case SingleInstance::HandOver::blocked:
      say(instance.whatIsInTheWay());
      return 1;
    case SingleInstance::HandOver::nobodyListens:
      break;
  }
  debugLog("start-up: no other instance runs");
  // Held for the program's life, so that `tilora rules import|export` never
  // write the store beside it; a command in hand waits a moment.
  const auto store = storeFile();
  StoreLock storeLock(store);
  // Waits a bounded time (10 in lockWithin's units) for a command that holds the lock; after that,
  // start-up ends with status 1 and the reason.
  if (!storeLock.lockWithin(10)) {
    say("Cannot use the store " + store.string() + ": " + storeLock.problem());
    return 1;
  }
  // A quit signal ends the event loop the normal way, so the shutdown after app.exec still runs.
  QuitSignals quitSignals([] { QCoreApplication::quit(); });

  Desk desk;
  // A problem with the user defaults is reported but does not stop start-up.
  if (auto problem = desk.defaults.problem()) say(*problem);
  debugLog("start-up: user defaults read");
  // The backend is made after the Desk because it queues work on the Desk's main queue.
  X11Backend x11(connection, desk.mainQueue);
  Platform platform = platformOf(desk, x11);
  debugLog("start-up: X11 backend made");
  CoreDataUtils data(store);
  debugLog("start-up: store loaded");
  const AppCatalogue catalogue(desk.workspace, x11.running);
  Overlays overlays(connection, catalogue);
  // Stays null until the AppDelegate below exists; programLinks holds a reference to this pointer,
  // not its value.
  AppDelegate* delegate = nullptr;
  Services services(platform, views(overlays), data,
                    ServiceClients::live(data, canonicalTextEquality, catalogue),
                    programLinks(delegate));
  debugLog("start-up: owners made");
  AppSetup setup(services);
  // One setup action serves both the AppDelegate and the permission gate, which hands it to the
  // landing window.
  auto setUpServices = [&setup] { setup.setUpServices(); };
  AppDelegate appDelegate(
      {.trust = desk.trust,
       .startUsageService = startCrashReports,
       .setUpServices = setUpServices,
       .hasRequestedBefore = [&services] { return services.settings.hasRequestdPromission(); },
       .showPermissionGate =
           [&services, &desk, setUpServices](bool requestedBefore) {
             const std::string missing = desk.trust.whatIsMissing();
             // An empty answer means nothing is missing, and then only the landing window is
             // shown.
             if (!missing.empty()) say(missing + " Tilora checks again every second.");
             services.landing.show(requestedBefore, setUpServices);
           },
       .showPreferences = [&services] { services.preferences.show(PreferenceType::general); }});
  // From here on the relaunch link reaches the AppDelegate.
  delegate = &appDelegate;
  // Reopen requests on the socket reach the AppDelegate as a reopen.
  ControlCommands commands(services,
                           [&appDelegate] { appDelegate.applicationShouldHandleReopen(); });
  // Each framed request is decoded, handled by the commands and answered framed; a problem raised
  // by the server itself is sent back as a framed failure answer instead.
  ControlServer server(
      {.maxRequestBytes = ControlProtocol::kMaxRequestBytes,
       .timeoutMilliseconds = ControlProtocol::kTimeoutMilliseconds},
      [&commands](const std::string& message) {
        return ControlProtocol::framedAnswerTo(message, [&commands](const ControlRequest& request) {
          return commands.handle(request);
        });
      },
      [](const std::string& problem) {
        return ControlProtocol::frame(
            ControlProtocol::encodeAnswer(ControlAnswer::failure(problem)));
      });
  // When the socket cannot be listened on, the program still runs, without commands from the
  // command line, and the cause is only logged.
  if (!server.listen(QString::fromStdString(socketPath))) {
    debugLog("Cannot listen for commands at ", socketPath, ": ",
             server.errorString().toStdString());
  }

  appDelegate.applicationDidFinishLaunching();
  debugLog("start-up: the event loop runs");
  const int status = app.exec();
  // The key tap's thread may still deliver a key while the owners below go.
  x11.keyboard.close();
  return status;
}

}  // namespace
}  // namespace tilora

int main(int argc, char** argv) {
  // Help, the version and the commands to a running Tilora need no display.
  if (auto status = tilora::cli::runCommandLine(argc, argv, tilora::runOnStoreFile)) return *status;
  // Without an X display Qt cannot start either: say what is missing first.
  std::unique_ptr<tilora::X11Connection> connection = tilora::X11Connection::open();
  // Crash reports start even on this path, before the reason for the missing display is printed
  // and status 1 is returned.
  if (!connection) {
    tilora::startCrashReports();
    tilora::say(tilora::X11Trust().whatIsMissing());
    return 1;
  }
  tilora::debugLog("start-up: connected to the X display");
  // Tilora arranges windows through X11; its own windows live there too.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  tilora::debugLog("start-up: Qt application made");
  QApplication::setApplicationName(QStringLiteral("tilora"));
  QApplication::setApplicationVersion(QStringLiteral(TILORA_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("tilora"));
  // Whether closing the last window quits is the AppDelegate's answer.
  QApplication::setQuitOnLastWindowClosed(
      tilora::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
  // The connection stays open until main returns, so it outlives everything run builds on it.
  return tilora::run(app, *connection);
}
