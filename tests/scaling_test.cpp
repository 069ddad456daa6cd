// The axis scaling: price window, label step and volume top from the plot tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/scaling.h"

namespace velmorance {
namespace {

// Tables with one slot per entry of `slots`, each holding its values (count = number of values).
PlotTables Tables(const std::vector<std::vector<float>>& slots, const std::vector<float>& volumes = {}) {
  PlotTables t;
  for (size_t i = 0; i < slots.size(); ++i) {
    auto& bar = t.BarTable[i + 1];
    bar[0] = static_cast<float>(slots[i].size());
    for (size_t j = 0; j < slots[i].size(); ++j) bar[j + 1] = slots[i][j];
  }
  for (size_t i = 0; i < volumes.size(); ++i) t.VolumeTable[i + 1] = volumes[i];
  return t;
}

struct PriceCase {
  const char* name;
  float min, max;  // the extremes put into one slot
  float top_label, window_bottom, window_range, label_step;
};

class PriceWindow : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceWindow, PlacesTheDataInsideATableHeight) {
  const PriceCase& c = GetParam();
  const AxisScaling a = ComputePlotAxes(Tables({{c.max, c.min}}), 52);
  ASSERT_TRUE(a.PricesPresent);
  EXPECT_FLOAT_EQ(a.price.TopLabel, c.top_label);
  EXPECT_FLOAT_EQ(a.price.WindowBottom, c.window_bottom);
  EXPECT_FLOAT_EQ(a.price.WindowRange, c.window_range);
  EXPECT_FLOAT_EQ(a.price.LabelStep, c.label_step);
  // The window is its height, and the data lie inside it.
  EXPECT_FLOAT_EQ(a.price.TopLabel - a.price.WindowBottom, a.price.WindowRange);
  EXPECT_GE(a.price.TopLabel, c.max);
  EXPECT_LE(a.price.WindowBottom, c.min);
  EXPECT_EQ(std::fmod(a.price.TopLabel, 5.0f), 0.0f);
}

// Top = floor(max/5)*5+5, Bottom = floor(min/5)*5-5; the slack goes mostly below.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceWindow,
    ::testing::Values(
        // Worked example: Top 910, Bottom 795, Range 115, Slack 25, Shift 10.
        PriceCase{"Worked", 801.3f, 905.6f, 920, 780, 140, 10},
        // Range exactly 70 (1000..1070): no slack.
        PriceCase{"Range70", 1002, 1064, 1065, 995, 70, 5},
        // Range 75 (Top 1070, Bottom 995) needs 140: slack 65, shift 30, 35 below.
        PriceCase{"Range75", 1000.5f, 1066, 1100, 960, 140, 10},
        // Range 600 takes 700, not 1120: slack 100, shift 50.
        PriceCase{"Range600", 1001, 1591, 1645, 945, 700, 50},
        // Range 705 takes 1400.
        PriceCase{"Range705", 1001, 1696, 2045, 645, 1400, 100},
        // Slack 5: shift 0, all spare room below.
        PriceCase{"Slack5", 1001, 1059, 1060, 990, 70, 5},
        // Slack 10: 5 above, 5 below.
        PriceCase{"Slack10", 1001, 1054, 1060, 990, 70, 5},
        // Slack 15: 5 above, 10 below.
        PriceCase{"Slack15", 1001, 1049, 1055, 985, 70, 5},
        // Max 1000 exactly gives Top 1005, Min 1000 exactly gives Bottom 995: range 10.
        PriceCase{"ExactFives", 1000, 1000, 1035, 965, 70, 5},
        // The last table height.
        PriceCase{"Range5600", 1001, 6594, 6595, 995, 5600, 400},
        // Beyond the table the pattern goes on: 7000, then 14000 ...
        PriceCase{"Range5605", 1001, 6599, 7295, 295, 7000, 500},
        PriceCase{"Range7005", 1001, 7999, 11495, -2505, 14000, 1000},
        // 70000 follows 56000 as 700 follows 560.
        PriceCase{"Range56005", 6, 56000, 63000, -7000, 70000, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PriceWindow, HeightsContinueTheTablePattern) {
  const float expected[] = {70, 140, 280, 560, 700, 1400, 2800, 5600, 7000, 14000, 28000, 56000,
                            70000, 140000, 280000, 560000, 700000};
  float range = 0;
  for (float h : expected) {
    EXPECT_FLOAT_EQ(WindowHeightFor(range), h) << "range " << range;
    EXPECT_FLOAT_EQ(WindowHeightFor(h), h);
    range = h + 5;
  }
  // Every height is 14 whole label steps of a multiple of 5.
  for (float h : expected) EXPECT_EQ(std::fmod(h / 14.0f, 5.0f), 0.0f) << h;
}

TEST(PriceWindow, ZerosAndEmptySlotsDoNotLowerTheBottom) {
  PlotTables t = Tables({{2700, 0, 2750, 2760, 0}, {0, 0, 0, 0, 0}, {2705, 2710, 2720, 2730, 2740}});
  // An empty slot whose stale values would widen the window if they were read.
  t.BarTable[4] = {0, 10, 10, 10, 10, 10, 0, 0, 0, 0};
  const AxisScaling a = ComputePlotAxes(t, 52);
  ASSERT_TRUE(a.PricesPresent);
  // Top 2765, Bottom 2695, Range 70.
  EXPECT_FLOAT_EQ(a.price.TopLabel, 2765);
  EXPECT_FLOAT_EQ(a.price.WindowBottom, 2695);
}

TEST(PriceWindow, CountIsRoundedWhenRead) {
  PlotTables t;
  t.BarTable[1] = {4.6f, 1000, 1010, 1020, 1030, 1064, 0, 0, 0, 0};  // 5 values
  t.BarTable[2] = {0.4f, 5000, 0, 0, 0, 0, 0, 0, 0, 0};             // empty
  const AxisScaling a = ComputePlotAxes(t, 52);
  EXPECT_FLOAT_EQ(a.price.TopLabel, 1065);
  EXPECT_FLOAT_EQ(a.price.WindowBottom, 995);
}

TEST(PriceWindow, OnlyTheFirstDspNSlotsTakePart) {
  PlotTables t = Tables({{1000, 1010}});
  t.BarTable[55] = {8, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 0};
  t.VolumeTable[55] = 900000;
  const AxisScaling weeks = ComputePlotAxes(t, 52);
  EXPECT_FLOAT_EQ(weeks.price.TopLabel, 1040);  // 995..1015: range 20 in 70, shift 25
  const AxisScaling days = ComputePlotAxes(t, 60);
  EXPECT_GT(days.price.TopLabel, 3000);
  EXPECT_FLOAT_EQ(weeks.VolumeTop, 10000);
  EXPECT_FLOAT_EQ(days.VolumeTop, 910000);
}

TEST(PriceWindow, NoPositiveValueGivesThePlainWindow) {
  PlotTables t = Tables({{0, 0, 0, 0, 0}, {-3, 0, -1}});
  t.VolumeTable[1] = 123456;
  const AxisScaling a = ComputePlotAxes(t, 52);
  EXPECT_FALSE(a.PricesPresent);
  EXPECT_FLOAT_EQ(a.price.TopLabel, 70);
  EXPECT_FLOAT_EQ(a.price.LabelStep, 5);
  EXPECT_FLOAT_EQ(a.price.WindowBottom, 0);
  EXPECT_FLOAT_EQ(a.price.WindowRange, 70);
  EXPECT_FLOAT_EQ(a.VolumeTop, 130000);  // the volume panel as usual
}

TEST(PriceWindow, ValuesNoWindowCanHoldGiveThePlainWindow) {
  // Near the top of the float range the window cannot be drawn; infinities are not data.
  const AxisScaling huge = ComputePlotAxes(Tables({{3e38f, 1}}), 52);
  EXPECT_FALSE(huge.PricesPresent);
  EXPECT_FLOAT_EQ(huge.price.TopLabel, 70);
  const AxisScaling inf = ComputePlotAxes(Tables({{INFINITY, 1000, NAN, 1010}}, {INFINITY, NAN, 5}), 52);
  ASSERT_TRUE(inf.PricesPresent);
  EXPECT_FLOAT_EQ(inf.price.TopLabel, 1040);
  EXPECT_FLOAT_EQ(inf.VolumeTop, 10000);
}

struct VolumeCase {
  float vol_max;
  float volume_top;
};

class VolumeTop : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeTop, IsTheNextMultipleOfTenThousandAbove) {
  // The largest volume sits in an empty slot: every slot's volume takes part.
  PlotTables t = Tables({{1000}, {}});
  t.VolumeTable[1] = GetParam().vol_max / 2;
  t.VolumeTable[2] = GetParam().vol_max;
  EXPECT_FLOAT_EQ(ComputePlotAxes(t, 52).VolumeTop, GetParam().volume_top);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeTop,
                         ::testing::Values(VolumeCase{0, 10000}, VolumeCase{1, 10000},
                                           VolumeCase{9999, 10000}, VolumeCase{10000, 20000},
                                           VolumeCase{123456, 130000}, VolumeCase{640000, 650000}));

}  // namespace
}  // namespace velmorance
