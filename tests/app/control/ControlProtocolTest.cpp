/*
 * Checks the control channel's wire format, with no program running: the four-byte length prefix a
 * frame carries, how requests and answers turn into JSON text and back, and what decoding says
 * about input it rejects. Request decoding gives a variant holding either the request or an error
 * text. Answer decoding always gives an answer, and bad input becomes a failed answer whose text
 * names the problem. Each table-driven test checks many inputs in one loop, with SCOPED_TRACE
 * naming the input that failed.
 */
#include "app/control/ControlProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/MessageFrame.h"

namespace tilora::testing {
namespace {

using Command = ControlRequest::Command;

TEST(ControlProtocolTest, AFrameIsABigEndianLengthThenTheMessage) {
  // 0x010203 is 66051 bytes, so each of the three low prefix bytes differs and the byte order
  // shows.
  const std::string message(0x010203, 'x');
  const std::string framed = ControlProtocol::frame(message);
  ASSERT_EQ(framed.size(), message.size() + 4);
  // The prefix holds the most significant byte first: 0x010203 becomes the bytes 00 01 02 03.
  EXPECT_EQ(framed.substr(0, 4), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(MessageFrame::length(framed), 0x010203u);
  // A prefix with the top bit set still reads as a large unsigned length, not a negative one.
  EXPECT_EQ(MessageFrame::length(std::string("\xff\xff\xff\xfe", 4)), 0xfffffffeu);
}

TEST(ControlProtocolTest, EveryRequestComesBackAsItWasSent) {
  // One request per command, each using the members that command reads; the import document holds
  // non-ASCII text and an escaped NUL that must survive.
  const ControlRequest requests[] = {
      {.command = Command::reopen},
      {.command = Command::layout, .argument = "left-half"},
      {.command = Command::layoutAll},
      {.command = Command::preferences, .argument = "working-group"},
      {.command = Command::quickConfig},
      {.command = Command::status, .json = true},
      {.command = Command::rulesExport},
      {.command = Command::rulesImport,
       .importMode = RulesImportMode::replace,
       .document = "{\"format\": \"tilora-rules\",\n \"names\": [\"é\", \"\\u0000\"]}"},
  };
  for (const auto& request : requests) {
    const std::string message = ControlProtocol::encodeRequest(request);
    SCOPED_TRACE(message);
    const auto decoded = ControlProtocol::decodeRequest(message);
    // On failure, the error text from decoding is printed so the cause shows.
    ASSERT_TRUE(std::holds_alternative<ControlRequest>(decoded)) << std::get<std::string>(decoded);
    EXPECT_EQ(std::get<ControlRequest>(decoded), request);
  }
}

TEST(ControlProtocolTest, TheRequestNamesItsCommandInKebabCase) {
  const std::string message =
      ControlProtocol::encodeRequest({.command = Command::layoutAll, .argument = "x"});
  // Every member is written, defaults included, in this fixed order: json false, importMode merge
  // and an empty document.
  EXPECT_EQ(message, R"({"version":1,"command":"layout-all","argument":"x","json":false,)"
                     R"("importMode":"merge","document":""})");
}

TEST(ControlProtocolTest, MembersLeftOutTakeTheirDefaults) {
  // Only the version and the command are required.
  const auto decoded = ControlProtocol::decodeRequest(R"({"version":1,"command":"status"})");
  ASSERT_TRUE(std::holds_alternative<ControlRequest>(decoded));
  EXPECT_EQ(std::get<ControlRequest>(decoded), ControlRequest{.command = Command::status});
}

// Whatever is not a well-formed request of this version is an error text,
// saying what is wrong.
TEST(ControlProtocolTest, MalformedRequestsDecodeToWhatIsWrong) {
  // Each pair is an input and a phrase its error text must contain. A truncated object still
  // counts as not a JSON object, and a version given as the string "1" counts as missing.
  const std::pair<std::string, std::string> cases[] = {
      {"", "not a JSON object"},
      {"reopen\n", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"version":1,"command":"status")", "not a JSON object"},
      {R"({"command":"status"})", "no protocol version"},
      {R"({"version":"1","command":"status"})", "no protocol version"},
      {R"({"version":2,"command":"status"})", "version 2"},
      {R"({"version":1})", "missing or mistyped"},
      {R"({"version":1,"command":7})", "missing or mistyped"},
      {R"({"version":1,"command":"layout","argument":["left-half"]})", "missing or mistyped"},
      {R"({"version":1,"command":"status","json":"yes"})", "missing or mistyped"},
      {R"({"version":1,"command":"rules-import","document":null})", "missing or mistyped"},
      {R"({"version":1,"command":"shutdown"})", "Unknown command \"shutdown\""},
      {R"({"version":1,"command":"rules-import","importMode":"append"})",
       "Unknown import mode \"append\""},
  };
  for (const auto& [message, problem] : cases) {
    SCOPED_TRACE(message);
    const auto decoded = ControlProtocol::decodeRequest(message);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
    EXPECT_NE(std::get<std::string>(decoded).find(problem), std::string::npos)
        << std::get<std::string>(decoded);
  }
}

TEST(ControlProtocolTest, AnswersComeBackAsTheyWereSentAndBadOnesAsFailures) {
  for (const auto& answer :
       {ControlAnswer::success("Tilora 0.1.0\nrules: 3"),
        ControlAnswer::failure("No window is in front."), ControlAnswer::success("")}) {
    EXPECT_EQ(ControlProtocol::decodeAnswer(ControlProtocol::encodeAnswer(answer)), answer);
  }
  // Bad answers never throw: each decodes to a failed answer whose text contains the phrase.
  const std::pair<std::string, std::string> bad[] = {
      {"garbage", "not a JSON object"},
      {R"({"version":9,"ok":true,"text":""})", "version 9"},
      {R"({"version":1,"text":"done"})", "missing or mistyped"},
      {R"({"version":1,"ok":"true","text":"done"})", "missing or mistyped"},
  };
  for (const auto& [message, problem] : bad) {
    SCOPED_TRACE(message);
    const ControlAnswer answer = ControlProtocol::decodeAnswer(message);
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.text.find(problem), std::string::npos) << answer.text;
  }
}

TEST(ControlProtocolTest, TextThatIsNotUtf8TravelsWithReplacementCharacters) {
  // 0xe9 stands alone here and is not valid UTF-8 by itself.
  const std::string message = ControlProtocol::encodeRequest(
      {.command = Command::rulesImport, .document = std::string("caf\xe9", 4)});
  const auto decoded = ControlProtocol::decodeRequest(message);
  ASSERT_TRUE(std::holds_alternative<ControlRequest>(decoded));
  // The bad byte comes back as U+FFFD, whose UTF-8 form is EF BF BD.
  EXPECT_EQ(std::get<ControlRequest>(decoded).document, "caf\xef\xbf\xbd");
}

}  // namespace
}  // namespace tilora::testing
