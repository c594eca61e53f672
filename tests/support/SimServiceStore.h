#pragma once

#include "app/Services.h"
#include "platform/sim/SimDesktop.h"
#include "store/CoreDataUtils.h"
#include "store/TextEquivalence.h"
#include "support/TempDir.h"

namespace tilora::testing {

// The program's store in a fresh folder and the live clients on it, naming
// the simulated desktop's applications: what a fixture making Services on the
// simulated desktop hands it.
struct SimServiceStore {
  explicit SimServiceStore(SimDesktop& sim) : sim(sim) {}

  ServiceClients clients() {
    return ServiceClients::live(data, exactTextEquality,
                                AppCatalogue(sim.workspace(), sim.workspace()));
  }

  SimDesktop& sim;
  TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
};

}  // namespace tilora::testing
