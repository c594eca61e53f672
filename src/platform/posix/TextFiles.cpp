/*
 * Reads and writes whole text files for command-line use, where "-" stands for standard input or
 * output. read appends chunks until end of file. writeAtomically writes into a mkstemp file in the
 * target's folder, syncs it and renames it over the target, removing the temporary file on any
 * failure. Failures set `problem` to a message built from errno.
 */
#include "platform/posix/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tilora {

namespace {

// Reads errno, so callers build the message before close or any other call that may change it.
std::string because(const std::string& what, const std::string& file) {
  return "Cannot " + what + " " + file + ": " + std::strerror(errno) + ".";
}

// Reads until read returns 0 at end of file, retrying on EINTR.
bool readAll(int descriptor, std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

// A short write continues with the rest, and EINTR retries; any other error stops the loop.
bool writeAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

std::optional<std::string> TextFiles::read(const std::string& file, std::string& problem) {
  std::string text;
  if (file == "-") {
    if (readAll(STDIN_FILENO, text)) return text;
    problem = because("read", "the standard input");
    return std::nullopt;
  }
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    problem = because("open", file);
    return std::nullopt;
  }
  const bool read = readAll(descriptor, text);
  if (!read) problem = because("read", file);
  ::close(descriptor);
  if (!read) return std::nullopt;
  return text;
}

bool TextFiles::writeAtomically(const std::string& file, const std::string& text,
                                std::string& problem) {
  if (file == "-") {
    if (writeAll(STDOUT_FILENO, text)) return true;
    problem = because("write", "the standard output");
    return false;
  }
  const std::filesystem::path target(file);
  // The temporary file sits in the target's own folder, so rename stays within one file system and
  // replaces the target in one step. For data/rules.txt the template is data/.rules.txt.XXXXXX,
  // whose X's mkstemp replaces.
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) {
    problem = because("write a file beside", file);
    return false;
  }
  // As a file made by the user's programs would be, not private as mkstemp makes it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The mode is 0666 minus the umask, so umask 022 gives 0644. fsync puts the bytes on disk before
  // the rename makes them visible under the target's name.
  const bool written = ::fchmod(descriptor, 0666 & ~mask) == 0 && writeAll(descriptor, text) &&
                       ::fsync(descriptor) == 0;
  if (!written) problem = because("write", file);
  ::close(descriptor);
  // After a failed rename, the new text exists only in the temporary file, which is removed below,
  // as after a failed write.
  if (written) {
    if (::rename(temporary.c_str(), file.c_str()) == 0) return true;
    problem = because("replace", file);
  }
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace tilora
