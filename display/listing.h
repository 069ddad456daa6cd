// The hourly listing: one week's opening and hourly DJIA values and hourly volumes.
#pragma once

#include <string_view>

#include "screen/console.h"
#include "store/store.h"

namespace velmorance {

inline constexpr std::string_view kDayHeader = "     MON        TUES         WED       THURS         FRI";
inline constexpr std::string_view kPricePicture = "######,.## #######,.## #######,.## #######,.## #######,.##";
inline constexpr std::string_view kVolumePicture = "########,.   #######,.   #######,.   #######,.   #######,.";

// Lists the cursor's week, opening its year's pair first when another one is open.
void HourlyListing(TextConsole& console, DataStore& store);

}  // namespace velmorance
