// The program-wide state, one instance for the whole run, passed by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/plots.h"
#include "overlay/userfile.h"
#include "screen/backend.h"
#include "screen/console.h"
#include "screen/graphics.h"
#include "screen/model.h"
#include "store/catalogue.h"
#include "store/cursor.h"
#include "store/hostpath.h"

namespace velmorance {

// Display modes held in DspN.
inline constexpr int16_t kList = 0;
inline constexpr int16_t kWeeks52 = 52;
inline constexpr int16_t kDays60 = 60;

struct Session {
  Session(Backend& backend_in, EnvLookup env_in)
      : backend(backend_in), graphics(screen, backend_in), console(screen, graphics, backend_in),
        env(std::move(env_in)) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Backend& backend;
  ScreenModel screen;
  GraphicsScreen graphics;
  TextConsole console;
  EnvLookup env;

  // Program shell
  int16_t DspN = kList;
  float VerticalScale = 1.0f;
  std::string DayHeader;
  std::string PricePicture;
  std::string VolumePicture;
  std::string Label52Picture;
  std::string Label60Picture;
  std::array<std::string, 12> MonthNames;

  // Data store
  std::string DataPath;
  YearCatalogue catalogue;
  bool PathEntered = false;
  WeekCursor cursor;
  OpenPair open;

  // Displays
  PlotTables plot;

  // User overlay
  UserFileState user;
};

}  // namespace velmorance
