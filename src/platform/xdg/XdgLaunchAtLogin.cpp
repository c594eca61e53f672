/*
 * Turns starting at login on and off through one desktop entry file. whatIsThere sorts what lies
 * at file_ into nothing, ours, or foreign; a file is ours when it parses and has kMarkKey set to
 * true. isEnabled, enable and disable all start from that answer, so a foreign file is never
 * written or removed. enable builds the text with desktopEntry and execArgument, and
 * writeAtomically writes it to a temporary file beside the target and renames it over. disable
 * unlinks only an entry of ours.
 */
#include "platform/xdg/XdgLaunchAtLogin.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/xdg/XdgPaths.h"

namespace tilora {

namespace {

constexpr const char* kGroup = "Desktop Entry";
// The characters that make an Exec argument need quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

std::filesystem::path runningProgram() {
  std::error_code error;
  // /proc/self/exe links to the running program's file. Failure gives an empty path, which enable
  // rejects as not absolute.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::string reason(int error) {
  return std::strerror(error);
}

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

// A missing key, a non-boolean value or any read error gives false.
bool booleanKey(GKeyFile* file, const char* key) {
  GError* error = nullptr;
  const bool value = g_key_file_get_boolean(file, kGroup, key, &error);
  if (error) g_error_free(error);
  return value && !error;
}

// Closes a descriptor and removes the temporary file unless it was renamed.
struct TempFile {
  std::string path;
  int fd = -1;
  bool renamed = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!renamed && !path.empty()) ::unlink(path.c_str());
  }
};

bool writeAll(int fd, const std::string& contents) {
  std::string_view rest = contents;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin without progress.
    if (written <= 0) return false;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

XdgLaunchAtLogin::XdgLaunchAtLogin() : XdgLaunchAtLogin(XdgPaths::configHome(), runningProgram()) {}

XdgLaunchAtLogin::XdgLaunchAtLogin(const std::filesystem::path& configHome,
                                   std::filesystem::path program)
    : file_(configHome / "autostart" / "tilora.desktop"), program_(std::move(program)) {}

std::string XdgLaunchAtLogin::execArgument(const std::string& path) {
  std::string text;
  for (char c : path) {
    // '%' starts a field code in Exec, so a literal one is doubled: "/opt/100%/t" becomes
    // "/opt/100%%/t", unquoted since '%' is not reserved.
    if (c == '%') {
      text += "%%";
    } else if (c == '\\') {
      // Escaped for the quotes, then each backslash again for the string value.
      text += "\\\\\\\\";
    } else if (c == '"' || c == '`' || c == '$') {
      // Inside quotes these take a backslash, and the string value doubles that backslash, so '"'
      // becomes \\".
      text += "\\\\";
      text += c;
    } else {
      text += c;
    }
  }
  // Every character escaped above except '%' is reserved, so escaped text always ends up quoted:
  // "/opt/My App/tilora" becomes "\"/opt/My App/tilora\"".
  if (path.find_first_of(kReserved) == std::string::npos) return text;
  return "\"" + text + "\"";
}

std::string XdgLaunchAtLogin::desktopEntry(const std::filesystem::path& program) {
  // The mark key is what lets whatIsThere later recognise this file as ours.
  return std::string("[Desktop Entry]\n") +
         "Type=Application\n"
         "Name=Tilora\n"
         "Comment=Places and sizes windows\n"
         "Exec=" +
         execArgument(program.string()) + "\n" + "Terminal=false\n" + kMarkKey + "=true\n";
}

bool XdgLaunchAtLogin::isEnabled() const {
  bool hidden = false;
  // An entry of ours marked Hidden=true counts as off.
  return whatIsThere(&hidden) == Found::ours && !hidden;
}

std::optional<std::string> XdgLaunchAtLogin::setEnabled(bool enabled) {
  return enabled ? enable() : disable();
}

XdgLaunchAtLogin::Found XdgLaunchAtLogin::whatIsThere(bool* hidden) const {
  std::error_code error;
  // symlink_status sees a dangling link as something there. It then fails to load and reads as
  // foreign.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, error))) {
    return Found::nothing;
  }
  std::unique_ptr<GKeyFile, KeyFileFree> entry(g_key_file_new());
  // A file that is not a valid key file is foreign.
  if (!g_key_file_load_from_file(entry.get(), file_.c_str(), G_KEY_FILE_NONE, nullptr)) {
    return Found::foreign;
  }
  if (!booleanKey(entry.get(), kMarkKey)) return Found::foreign;
  if (hidden) *hidden = booleanKey(entry.get(), "Hidden");
  return Found::ours;
}

std::optional<std::string> XdgLaunchAtLogin::enable() const {
  // An entry of ours is rewritten, which also drops any Hidden=true it carried and so turns it
  // back on.
  if (whatIsThere() == Found::foreign) {
    return file_.string() +
           " already exists and was not made by Tilora, so it is left as it is. Remove it "
           "or add Tilora to the startup programs by hand.";
  }
  if (!program_.is_absolute()) {
    return "Tilora could not find where its own program is installed, so it cannot be set to "
           "start at login.";
  }
  // A line break would end the Exec line and start a new key.
  if (program_.string().find('\n') != std::string::npos) {
    return "Tilora's program path holds a line break, which a startup entry cannot carry.";
  }
  return writeAtomically(desktopEntry(program_));
}

std::optional<std::string> XdgLaunchAtLogin::disable() const {
  switch (whatIsThere()) {
    case Found::nothing:
      return std::nullopt;
    case Found::foreign:
      return file_.string() +
             " was not made by Tilora, so it is left as it is. Remove it yourself if Tilora "
             "should not start at login.";
    case Found::ours:
      break;
  }
  // "No such file" means the entry vanished between the check and the unlink, which still counts
  // as off.
  if (::unlink(file_.c_str()) != 0 && errno != ENOENT) {
    return "Tilora could not remove " + file_.string() + ": " + reason(errno) + ".";
  }
  return std::nullopt;
}

std::optional<std::string> XdgLaunchAtLogin::writeAtomically(const std::string& contents) const {
  const std::filesystem::path folder = file_.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return "Tilora could not create the folder " + folder.string() + ": " + error.message() + ".";
  }
  TempFile temp{.path = (folder / ".tilora.desktop.XXXXXX").string()};
  temp.fd = ::mkstemp(temp.path.data());
  if (temp.fd < 0) {
    const int cause = errno;
    // The path is cleared so the destructor removes nothing under the template's name.
    temp.path.clear();
    return "Tilora could not write to the folder " + folder.string() + ": " + reason(cause) + ".";
  }
  // mkstemp makes the file owner-only, and 0644 gives it a desktop entry's usual permissions. The
  // flush before the rename keeps unwritten data from showing under the name. Any failure returns
  // here, and the destructor removes the temporary file.
  if (::fchmod(temp.fd, 0644) != 0 || !writeAll(temp.fd, contents) || ::fsync(temp.fd) != 0) {
    return "Tilora could not write " + file_.string() + ": " + reason(errno) + ".";
  }
  if (::rename(temp.path.c_str(), file_.c_str()) != 0) {
    return "Tilora could not write " + file_.string() + ": " + reason(errno) + ".";
  }
  // After the rename the temporary name is gone, so the destructor only closes the descriptor.
  temp.renamed = true;
  return std::nullopt;
}

}  // namespace tilora
