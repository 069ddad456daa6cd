// The run's state: one owner, here in the shell, of the pieces each subsystem keeps. The shell
// hands each function only the pieces it reads or changes.
#pragma once

#include "display/display.h"
#include "overlay/userfile.h"
#include "screen/screen.h"
#include "store/store.h"

namespace velmorance {

struct RunState {
  RunState(Backend& backend, EnvLookup env) : screen(backend), store(std::move(env)) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  Screen screen;
  DataStore store;
  DisplayState display;
  UserFileState user;
};

}  // namespace velmorance
