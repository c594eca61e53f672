/*
 * Encodes and decodes the control protocol's JSON messages and frames them. A request carries the
 * version, the command's name from kCommands, its argument, json flag, import mode name and
 * document; an answer carries version, ok and text. Decoding first checks for a JSON object of
 * this version through versionedObject, then reads each member with read, so absent members keep
 * their defaults and mistyped ones fail. framedAnswerTo joins these on the running side: decode,
 * hand a good request to the handler, then encode and frame whatever answer results.
 */
#include "app/control/ControlProtocol.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/control/NameTable.h"
#include "platform/MessageFrame.h"

namespace tilora {

namespace {

using Json = nlohmann::ordered_json;
using Command = ControlRequest::Command;

// The names on the wire; encodeRequest and decodeRequest both use this table, so renaming a row
// changes the protocol.
constexpr std::array<std::pair<std::string_view, Command>, 8> kCommands{{
    {"reopen", Command::reopen},
    {"layout", Command::layout},
    {"layout-all", Command::layoutAll},
    {"preferences", Command::preferences},
    {"quick-config", Command::quickConfig},
    {"status", Command::status},
    {"rules-export", Command::rulesExport},
    {"rules-import", Command::rulesImport},
}};

// Any mode other than replace is written as "merge".
std::string_view nameOf(RulesImportMode mode) {
  return mode == RulesImportMode::replace ? "replace" : "merge";
}

std::optional<RulesImportMode> importModeNamed(std::string_view name) {
  if (name == "replace") return RulesImportMode::replace;
  if (name == "merge") return RulesImportMode::merge;
  return std::nullopt;
}

// The message's JSON object of this protocol's version, or why it is not one.
std::variant<Json, std::string> versionedObject(std::string_view message) {
  // Parsing with exceptions off returns a discarded value for malformed text instead of throwing.
  Json json = Json::parse(message, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return std::string("The message is not a JSON object.");
  const auto version = json.find("version");
  // A version such as 1.0 or "1" is not an integer and is refused like a missing one.
  if (version == json.end() || !version->is_number_integer()) {
    return std::string("The message carries no protocol version.");
  }
  // E.g. a message with version 2 is refused with a text naming both 2 and 1.
  if (*version != ControlProtocol::kVersion) {
    return "The message is of protocol version " + version->dump() +
           "; this Tilora speaks version " + std::to_string(ControlProtocol::kVersion) + ".";
  }
  return json;
}

// Reads the member `key` into `into` when present; false when it is of another type.
template <class T>
bool read(const Json& json, const char* key, T& into) {
  const auto member = json.find(key);
  // An absent member leaves `into` at its default and counts as read.
  if (member == json.end()) return true;
  try {
    into = member->get<T>();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// Text that is not UTF-8 (a rules file in another encoding) travels with
// replacement characters, and the reader's check of the file says what is wrong.
std::string dumped(const Json& json) {
  // Compact output (indent -1); bytes that are not valid UTF-8 are replaced rather than making
  // dump throw.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ControlProtocol::frame(std::string_view message) {
  return MessageFrame::wrap(message);
}

std::string ControlProtocol::encodeRequest(const ControlRequest& request) {
  const Json json = {{"version", kVersion},
                     {"command", nameOfValue(kCommands, request.command)},
                     {"argument", request.argument},
                     {"json", request.json},
                     {"importMode", nameOf(request.importMode)},
                     {"document", request.document}};
  return dumped(json);
}

std::variant<ControlRequest, std::string> ControlProtocol::decodeRequest(std::string_view message) {
  auto object = versionedObject(message);
  if (auto* problem = std::get_if<std::string>(&object)) return std::move(*problem);
  const Json& json = std::get<Json>(object);

  std::string command;
  // Stays merge when the request gives no importMode.
  std::string importMode = "merge";
  ControlRequest request;
  // Only command is required; every other member falls back to ControlRequest's defaults.
  if (!json.contains("command") || !read(json, "command", command) ||
      !read(json, "argument", request.argument) || !read(json, "json", request.json) ||
      !read(json, "importMode", importMode) || !read(json, "document", request.document)) {
    return std::string("The request has a missing or mistyped member.");
  }
  const auto known = valueNamed(kCommands, command);
  // E.g. "layout_all" fails here, since only the kebab-case "layout-all" is in the table.
  if (!known) return "Unknown command \"" + command + "\".";
  const auto mode = importModeNamed(importMode);
  if (!mode) return "Unknown import mode \"" + importMode + "\".";
  request.command = *known;
  request.importMode = *mode;
  return request;
}

std::string ControlProtocol::encodeAnswer(const ControlAnswer& answer) {
  const Json json = {{"version", kVersion}, {"ok", answer.ok}, {"text", answer.text}};
  return dumped(json);
}

ControlAnswer ControlProtocol::decodeAnswer(std::string_view message) {
  auto object = versionedObject(message);
  if (auto* problem = std::get_if<std::string>(&object)) {
    return ControlAnswer::failure("Tilora's answer could not be read. " + *problem);
  }
  const Json& json = std::get<Json>(object);
  ControlAnswer answer;
  // ok is required; text may be absent and then stays empty.
  if (!json.contains("ok") || !read(json, "ok", answer.ok) || !read(json, "text", answer.text)) {
    return ControlAnswer::failure(
        "Tilora's answer could not be read: it has a missing or mistyped member.");
  }
  return answer;
}

std::string ControlProtocol::framedAnswerTo(
    std::string_view message, const std::function<ControlAnswer(const ControlRequest&)>& handle) {
  const auto request = decodeRequest(message);
  // A malformed request is answered with a failure without calling handle.
  if (const auto* problem = std::get_if<std::string>(&request)) {
    return frame(encodeAnswer(ControlAnswer::failure(*problem)));
  }
  return frame(encodeAnswer(handle(std::get<ControlRequest>(request))));
}

}  // namespace tilora
