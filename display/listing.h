// The hourly listing: one week's opening and hourly DJIA values and hourly volumes.
#pragma once

namespace velmorance {

struct Session;

void HourlyListing(Session& s);

}  // namespace velmorance
