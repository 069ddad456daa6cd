// The hourly listing: one week's opening and hourly DJIA values and hourly volumes.
#pragma once

#include <string_view>

#include "screen/console.h"
#include "store/store.h"

namespace velmorance {

inline constexpr std::string_view kDayHeader = "     MON        TUES         WED       THURS         FRI";
inline constexpr std::string_view kPricePicture = "######,.## #######,.## #######,.## #######,.## #######,.##";
inline constexpr std::string_view kVolumePicture = "########,.   #######,.   #######,.   #######,.   #######,.";

// Lists the cursor's week; returns the entry its reading ended in (the cursor's).
int16_t HourlyListing(TextConsole& console, const DataStore& store);

}  // namespace velmorance
