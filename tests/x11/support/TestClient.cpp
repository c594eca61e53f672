/*
 * Runs the test client program with DISPLAY set and its standard input and output piped. Each
 * command is one line, and the client has ten seconds to answer it. An answer that does not begin
 * with "ok", or no answer, throws with both the command and the answer.
 */
#include "x11/support/TestClient.h"

#include <chrono>
#include <stdexcept>

namespace tilora::testing {

namespace {

constexpr std::chrono::seconds kAnswerTimeout{10};

}  // namespace

TestClient::TestClient(const std::string& display)
    : process_({.arguments = {TILORA_TEST_CLIENT},
                .environment = {{"DISPLAY", display}},
                .talk = true}) {}

TestClient::~TestClient() {
  quit();
}

xcb_window_t TestClient::open(const std::string& name, const std::string& options) {
  auto answer = send("open " + name + " " + options);
  // Skips three characters ("ok" and the one after it) and reads the rest in hexadecimal, e.g. "ok
  // 1c00001" gives 0x1c00001.
  return static_cast<xcb_window_t>(std::stoul(answer.substr(3), nullptr, 16));
}

void TestClient::setTitle(const std::string& name, const std::string& title) {
  send("title " + name + " " + title);
}

void TestClient::show(const std::string& name) {
  send("show " + name);
}

void TestClient::hide(const std::string& name) {
  send("hide " + name);
}

void TestClient::iconify(const std::string& name) {
  send("iconify " + name);
}

void TestClient::close(const std::string& name) {
  send("close " + name);
}

void TestClient::quit() {
  // After an explicit quit the client is no longer running, so the destructor's call does nothing.
  if (!process_.isRunning()) return;
  process_.writeLine("quit");
  process_.wait();
}

std::string TestClient::send(const std::string& line) {
  if (!process_.writeLine(line)) throw std::runtime_error("test client is gone: " + line);
  auto answer = process_.readLine(kAnswerTimeout);
  // rfind from position 0 only tests whether the answer begins with "ok".
  if (!answer || answer->rfind("ok", 0) != 0) {
    throw std::runtime_error("test client: " + line + " -> " + answer.value_or("(no answer)"));
  }
  return *answer;
}

}  // namespace tilora::testing
