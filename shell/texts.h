// The fixed texts of the program shell: the blocks of the title and closing screens and of the
// end-of-data messages.
#pragma once

#include <array>
#include <string_view>

namespace velmorance::texts {

// Our own wording: what the program shows, what the demo data is, where help is.
inline constexpr std::array<std::string_view, 4> kTitleOwnerBlock = {
    "           A viewer for hourly DJIA values and hourly NYSE volumes,",
    "                  week by week, from May 1982 onward:",
    "        listed hour by hour, or plotted over 52 weeks or 60 days.",
    "",
};
inline constexpr std::array<std::string_view, 5> kNoticeBlock = {
    "   It browses any set of year files in the DJ and VOL format on its data path.",
    "   The demo set that comes with it holds the real daily closes of 1982-1989;",
    "   its opening and hourly values and all of its volumes are synthesized.",
    "   The program only reads its data files and never changes them.",
    "   The README file describes the keys, the file formats and the demo data.",
};
inline constexpr std::array<std::string_view, 2> kTitleNoticeBlock = {
    "   Arrow keys, Page Up and Page Down move through the weeks;",
    "   F1 changes the display mode, F2 lays your own numbers over a plot.",
};
inline constexpr std::array<std::string_view, 4> kClosingOwnerBlock = {
    "",
    "         You have been browsing hourly DJIA values and NYSE volumes.",
    "      Any data set in the same year-file format can be browsed the same way.",
    "",
};
inline constexpr std::array<std::string_view, 2> kClosingNoticeBlock = {
    "   Questions, problems, other data: see the README file.",
    "   Good bye.",
};

// Our own wording: where to turn for help and for further years of data.
inline constexpr std::array<std::string_view, 3> kContactBlock = {
    "Questions, problems, other data: see the README file of this program.",
    "It describes the year-file format, so further years can be added",
    "by putting their DJ and VOL files on the data path.",
};

}  // namespace velmorance::texts
