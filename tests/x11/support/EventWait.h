#pragma once

#include <functional>

#include "platform/x11/X11Connection.h"

namespace tilora::testing {

// Runs the connection's event handlers until `condition` holds; false when it
// does not within ten seconds. The condition is asked again after every batch
// of events and at least every 50 ms, so it may read the server's state with
// round trips of its own.
bool waitForCondition(X11Connection& x, const std::function<bool()>& condition);

}  // namespace tilora::testing
