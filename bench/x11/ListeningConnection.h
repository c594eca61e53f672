#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tilora::bench {

// A reply or event that xcb allocated, freed with it.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
  return {reply, &std::free};
}

// A connection of its own for a thread that waits for events, with a way for
// another thread to end that wait: `wake` sends an event that `isWake` knows.
class ListeningConnection {
 public:
  // `who` names the owner in the error thrown when the display cannot be opened.
  ListeningConnection(const std::string& display, const std::string& who);
  ~ListeningConnection();
  ListeningConnection(const ListeningConnection&) = delete;
  ListeningConnection& operator=(const ListeningConnection&) = delete;

  xcb_connection_t* raw() const { return connection_; }
  xcb_window_t root() const { return root_; }
  xcb_atom_t intern(const char* name);
  void wake();
  bool isWake(const xcb_generic_event_t& event) const;

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  // Never mapped: events sent to it reach this connection alone.
  xcb_window_t wakeWindow_;
};

}  // namespace tilora::bench
