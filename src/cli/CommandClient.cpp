/*
 * Carries out the command line without the desktop program. Help, the version and usage errors are
 * printed. A command is framed and sent to the running program's control socket, and its answer is
 * printed or written to a file. The exit status is 0 on success, 1 on failure and 2 on a usage
 * error. Nothing comes back when the caller must run the program itself, and rules commands go to
 * WithoutTilora when nobody listens.
 */
#include "cli/CommandClient.h"

#include <utility>
#include <variant>
#include <vector>

#include "app/control/ControlProtocol.h"
#include "platform/posix/ControlClient.h"
#include "platform/posix/SocketFolder.h"
#include "platform/posix/TextFiles.h"

namespace tilora::cli {

void say(const std::string& line) {
  std::fprintf(stderr, "tilora: %s\n", line.c_str());
}

std::string socketPath() {
  return (SocketFolder::defaultFolder() / SocketFolder::kSocketName).string();
}

// The socket folder made and checked; what is wrong with it otherwise.
std::optional<std::string> prepareSocketFolder() {
  return SocketFolder::prepare(SocketFolder::defaultFolder());
}

std::string framedRequest(const ControlRequest& request) {
  return ControlProtocol::frame(ControlProtocol::encodeRequest(request));
}

void print(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  // Empty text prints nothing, and text already ending in a line break gets no second one.
  if (!text.empty() && text.back() != '\n') std::fputc('\n', stream);
}

// Prints the answer where it belongs, or writes an exported rules file; the
// exit status.
int finish(const CommandLine::Send& send, const ControlAnswer& answer) {
  if (!answer.ok) {
    print(stderr, answer.text);
    return 1;
  }
  // An export goes to a file only when one is named and it is not "-"; "-" keeps it on standard
  // output.
  const bool toFile = send.request.command == ControlRequest::Command::rulesExport &&
                      !send.file.empty() && send.file != "-";
  if (!toFile) {
    print(stdout, answer.text);
    return 0;
  }
  std::string problem;
  if (!TextFiles::writeAtomically(send.file, answer.text, problem)) {
    say(problem);
    return 1;
  }
  print(stdout, "Wrote the rules to " + send.file + ".");
  return 0;
}

namespace {

bool isRulesCommand(const ControlRequest& request) {
  return request.command == ControlRequest::Command::rulesExport ||
         request.command == ControlRequest::Command::rulesImport;
}

// `tilora COMMAND`: the request to the running program, its answer printed.
int sendCommand(CommandLine::Send send, const WithoutTilora& withoutTilora) {
  if (send.request.command == ControlRequest::Command::rulesImport) {
    std::string problem;
    // The import file is read before the socket is touched, so an unreadable file fails without
    // contacting the program. Its text travels as the request's document.
    auto text = TextFiles::read(send.file, problem);
    if (!text) {
      say(problem);
      return 1;
    }
    send.request.document = std::move(*text);
  }
  // The folder is made and checked before connecting, and any problem with it ends the command.
  if (auto problem = prepareSocketFolder()) {
    say(*problem);
    return 1;
  }
  ControlClient client(socketPath(),
                       {.maxAnswerBytes = ControlProtocol::kMaxAnswerBytes,
                        .timeoutMilliseconds = ControlProtocol::kTimeoutMilliseconds});
  const auto result = client.send(framedRequest(send.request));
  switch (result.outcome) {
    case ControlClient::Result::Outcome::answered:
      return finish(send, ControlProtocol::decodeAnswer(result.text));
    case ControlClient::Result::Outcome::failed:
      say(result.text);
      return 1;
    // When nobody listens, control leaves the switch and reaches the fallback below.
    case ControlClient::Result::Outcome::nobodyListens:
      break;
  }
  // Only rules export and import can run without Tilora; any other command reports that it is not
  // running.
  if (isRulesCommand(send.request)) return withoutTilora(send);
  print(stderr, "Tilora is not running.");
  return 1;
}

}  // namespace

std::optional<int> runCommandLine(int argc, char** argv, const WithoutTilora& withoutTilora) {
  const auto outcome = CommandLine::parse(std::vector<std::string>(argv, argv + argc));
  // Run asks to start the program, so no status is returned and the caller takes over.
  if (std::holds_alternative<CommandLine::Run>(outcome)) return std::nullopt;
  if (std::holds_alternative<CommandLine::Help>(outcome)) {
    print(stdout, CommandLine::usage());
    return 0;
  }
  if (std::holds_alternative<CommandLine::Version>(outcome)) {
    print(stdout, std::string("tilora ") + TILORA_VERSION + " (build " + TILORA_BUILD_NUMBER + ")");
    return 0;
  }
  if (const auto* error = std::get_if<CommandLine::UsageError>(&outcome)) {
    print(stderr, error->text);
    return 2;
  }
  return sendCommand(std::get<CommandLine::Send>(outcome), withoutTilora);
}

}  // namespace tilora::cli
