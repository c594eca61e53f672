#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/control/CommandLine.h"
#include "app/control/ControlRequest.h"

namespace tilora::cli {

// One line to the user, on standard error, after the program's name.
void say(const std::string& line);
// The text as it stands, ending with a line break.
void print(std::FILE* stream, const std::string& text);

// Where the running program listens, and its folder made and checked; what is
// wrong with the folder otherwise.
std::string socketPath();
std::optional<std::string> prepareSocketFolder();
std::string framedRequest(const ControlRequest& request);

// Prints the answer where it belongs, or writes an exported rules file; the
// exit status.
int finish(const CommandLine::Send& send, const ControlAnswer& answer);

// `tilora rules export|import` when no Tilora answers; the exit status.
using WithoutTilora = std::function<int(const CommandLine::Send&)>;

// What the command line asks for that needs no X display — the help, the
// version, a usage error, a command to the running program —, carried out;
// the exit status. Nothing when it asks to run the program.
std::optional<int> runCommandLine(int argc, char** argv, const WithoutTilora& withoutTilora);

}  // namespace tilora::cli
