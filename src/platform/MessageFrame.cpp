/*
 * Writes and reads the 4-byte big-endian length header of a frame.
 */
#include "platform/MessageFrame.h"

namespace tilora {

std::string MessageFrame::wrap(std::string_view message) {
  const auto length = static_cast<std::uint32_t>(message.size());
  // The most significant byte comes first, so a 300-byte message gets the header 00 00 01 2C.
  std::string framed{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                     static_cast<char>(length >> 8), static_cast<char>(length)};
  framed.append(message);
  return framed;
}

std::uint32_t MessageFrame::length(std::string_view header) {
  std::uint32_t length = 0;
  // Shifts in each of the first four bytes. A shorter header yields only the bytes it has.
  for (const char byte : header.substr(0, kHeaderBytes)) {
    length = length << 8 | static_cast<unsigned char>(byte);
  }
  return length;
}

}  // namespace tilora
