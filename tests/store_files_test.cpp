// Year files: names, layouts, little-endian decoding, the record reader and the host mapping.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "store/datafiles.h"
#include "store/hostpath.h"
#include "support/year_files.h"

namespace velmorance {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Copy(Record r) { return std::vector<uint8_t>(r.begin(), r.end()); }
using testing::TempDir;
using testing::WriteYearFiles;
using testing::FixtureYear;

EnvLookup TableEnv(std::map<std::string, std::string> table) {
  return [table = std::move(table)](std::string_view name) -> std::optional<std::string> {
    auto it = table.find(std::string(name));
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

struct NameCase {
  std::string data_path;
  int year;
  char layout;
  std::string price;
  std::string volume;
};

TEST(FileNames, BuiltFromPathYearDigitsAndSuffix) {
  const NameCase cases[] = {
      {"", 82, ' ', "DJ82.DJA", "VOL82.DJA"},
      {"", 83, ' ', "DJ83.DJA", "VOL83.DJA"},
      {"", 89, 'N', "DJ89N.DJA", "VOL89N.DJA"},
      {"", 100, 'N', "DJ00N.DJA", "VOL00N.DJA"},  // the year 2000
      {"C:\\DATA\\", 85, 'N', "C:\\DATA\\DJ85N.DJA", "C:\\DATA\\VOL85N.DJA"},
      {"A:\\", 85, ' ', "A:\\DJ85.DJA", "A:\\VOL85.DJA"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(PriceFileName(c.data_path, c.year, c.layout), c.price);
    EXPECT_EQ(VolumeFileName(c.data_path, c.year, c.layout), c.volume);
  }
  EXPECT_EQ(YearDigits(100), "00");
  EXPECT_EQ(YearDigits(99), "99");
}

TEST(Layouts, RecordLengthsAndCountsFollowTheFlag) {
  const LayoutInfo shortl = InfoForLayout(' ');
  const LayoutInfo longl = InfoForLayout('N');
  EXPECT_EQ(shortl.PriceRecordLength, 140);
  EXPECT_EQ(shortl.VolumeRecordLength, 128);
  EXPECT_EQ(shortl.PricesPerDay, 7);
  EXPECT_EQ(shortl.VolumesPerDay, 6);
  EXPECT_STREQ(shortl.FileSuffix, "");
  EXPECT_EQ(longl.PriceRecordLength, 160);
  EXPECT_EQ(longl.VolumeRecordLength, 148);
  EXPECT_EQ(longl.PricesPerDay, 8);
  EXPECT_EQ(longl.VolumesPerDay, 7);
  EXPECT_STREQ(longl.FileSuffix, "N");
  // Any flag other than "N" is the short layout.
  EXPECT_EQ(InfoForLayout('n').PriceRecordLength, 140);
}

TEST(Decoding, LittleEndianWhateverTheHost) {
  const uint8_t minus_two[] = {0xFE, 0xFF};
  const uint8_t hex1234[] = {0x34, 0x12};
  const uint8_t lowest[] = {0x00, 0x80};
  EXPECT_EQ(DecodeInt16(minus_two), -2);
  EXPECT_EQ(DecodeInt16(hex1234), 0x1234);
  EXPECT_EQ(DecodeInt16(lowest), -32768);
  const uint8_t one_and_half[] = {0x00, 0x00, 0xC0, 0x3F};
  const uint8_t minus_one[] = {0x00, 0x00, 0x80, 0xBF};
  const uint8_t tenth[] = {0xCD, 0xCC, 0xCC, 0x3D};
  EXPECT_EQ(DecodeSingle(one_and_half), 1.5f);
  EXPECT_EQ(DecodeSingle(minus_one), -1.0f);
  EXPECT_EQ(DecodeSingle(tenth), 0.1f);
}

struct LayoutCase {
  char layout;
  int price_length;
  int volume_length;
  int tuesday_opening_k;       // value number of Tuesday's opening
  int tuesday_opening_offset;  // its byte offset
  int per_day;
  int volume_per_day;
};

class RecordLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayout, WeekIsPriceRecordWPlusOneAndVolumeRecordW) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  // Each value names its week, day and slot: 1000 w + 100 d + h.
  auto tag = [](int w, int d, int h) { return static_cast<float>(1000 * w + 100 * d + h); };
  const auto paths = WriteYearFiles(dir.path(), {.year = 86, .layout = c.layout, .weeks = 3, .price = tag, .volume = tag,
                                                 .date = [](int w) { return "0" + std::to_string(w) + "-07-86"; }});
  RecordFile price, volume;
  std::string error;
  ASSERT_TRUE(price.Open(paths.price.string(), c.price_length, HostPaths(ProcessEnvironment()), &error)) << error;
  ASSERT_TRUE(volume.Open(paths.volume.string(), c.volume_length, HostPaths(ProcessEnvironment()), &error)) << error;

  EXPECT_EQ(DecodeInt16(price.Read(1).data()), 3);  // WeekCount
  const std::vector<uint8_t> week2 = Copy(price.Read(3));
  ASSERT_EQ(week2.size(), static_cast<size_t>(c.price_length));
  EXPECT_EQ(RecordValue(week2, 1), 2101.0f);  // Monday opening
  EXPECT_EQ(RecordValue(week2, c.tuesday_opening_k), 2201.0f);
  EXPECT_EQ(DecodeSingle(week2.data() + c.tuesday_opening_offset), 2201.0f);
  EXPECT_EQ(RecordValue(week2, c.per_day), 2100.0f + c.per_day);  // Monday close
  EXPECT_EQ(RecordValue(week2, 5 * c.per_day), 2500.0f + c.per_day);  // Friday close

  const std::vector<uint8_t> vol2 = Copy(volume.Read(2));
  ASSERT_EQ(vol2.size(), static_cast<size_t>(c.volume_length));
  EXPECT_EQ(RecordValue(vol2, c.volume_per_day + 1), 2201.0f);  // Tuesday, first hour
  EXPECT_EQ(RecordValue(vol2, 5 * c.volume_per_day), 2500.0f + c.volume_per_day);
  EXPECT_EQ(RecordWeekDate(vol2), "02-07-86");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, RecordLayout,
                         ::testing::Values(LayoutCase{' ', 140, 128, 8, 28, 7, 6}, LayoutCase{'N', 160, 148, 9, 32, 8, 7}),
                         [](const auto& info) { return info.param.layout == 'N' ? "Long" : "Short"; });

TEST(RecordFileReading, BytesPastTheEndReadAsZero) {
  TempDir dir;
  const auto paths = WriteYearFiles(dir.path(), {.year = 83, .weeks = 3, .volume_records = 2});
  RecordFile price, volume;
  ASSERT_TRUE(volume.Open(paths.volume.string(), 128, HostPaths(ProcessEnvironment()), nullptr));
  const std::vector<uint8_t> missing = Copy(volume.Read(3));
  ASSERT_EQ(missing.size(), 128u);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(RecordValue(missing, k), 0.0f) << k;
  EXPECT_EQ(RecordWeekDate(missing), std::string(8, '\0'));
  // The reader goes on after the end: an earlier record still reads whole.
  EXPECT_EQ(RecordWeekDate(volume.Read(2)), testing::DefaultDate(83, 2));

  // A record cut short keeps the bytes that exist and zeros after them.
  fs::resize_file(paths.price, 140 * 3 + 12);
  ASSERT_TRUE(price.Open(paths.price.string(), 140, HostPaths(ProcessEnvironment()), nullptr));
  const std::vector<uint8_t> cut = Copy(price.Read(4));
  EXPECT_EQ(RecordValue(cut, 1), testing::DefaultPrice(3, 1, 1));
  EXPECT_EQ(RecordValue(cut, 3), testing::DefaultPrice(3, 1, 3));
  for (int k = 4; k <= 35; ++k) EXPECT_EQ(RecordValue(cut, k), 0.0f) << k;
  EXPECT_EQ(RecordValue(price.Read(40), 1), 0.0f);
}

TEST(RecordFileReading, ARunOfRecordsReadsAsTheRecordsOneByOne) {
  TempDir dir;
  const auto paths = WriteYearFiles(dir.path(), {.year = 84, .weeks = 5});
  RecordFile price;
  ASSERT_TRUE(price.Open(paths.price.string(), 140, HostPaths(ProcessEnvironment()), nullptr));
  std::vector<std::vector<uint8_t>> one_by_one;
  for (int r = 3; r <= 8; ++r) one_by_one.push_back(Copy(price.Read(r)));
  const RecordRange run = price.ReadRecords(3, 6);  // weeks 2 to 5, then two records past the end
  ASSERT_EQ(run.bytes.size(), 6u * 140u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Copy(run[i]), one_by_one[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(RecordValue(run[0], 1), testing::DefaultPrice(2, 1, 1));
  EXPECT_EQ(RecordValue(run[5], 1), 0.0f);
  EXPECT_THROW(price.ReadRecords(0, 2), StoreError);
}

TEST(RecordFileReading, OpenFailsWithTheSystemsReason) {
  TempDir dir;
  fs::create_directory(dir.path() / "DJ83.DJA");
  RecordFile f;
  std::string error;
  EXPECT_FALSE(f.Open(dir.DataPath() + "DJ84.DJA", 140, HostPaths(ProcessEnvironment()), &error));
  EXPECT_EQ(error, std::strerror(ENOENT));
  // A directory of that name is no data file.
  EXPECT_FALSE(f.Open(dir.DataPath() + "DJ83.DJA", 140, HostPaths(ProcessEnvironment()), &error));
  EXPECT_EQ(error, std::strerror(EISDIR));
  EXPECT_FALSE(f.Open("Q:\\DJ83.DJA", 140, HostPaths(TableEnv({})), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(f.IsOpen());
}

TEST(RecordFileReading, ReadErrorIsFatalAndNamesTheFile) {
  // Reading this process's memory at address 0 fails with an I/O error.
  RecordFile f;
  ASSERT_TRUE(f.Open("/proc/self/mem", 140, HostPaths(ProcessEnvironment()), nullptr));
  try {
    f.Read(1);
    FAIL() << "no error";
  } catch (const StoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("/proc/self/mem"), std::string::npos) << what;
    EXPECT_NE(what.find(std::strerror(EIO)), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos);
  }
}

TEST(RecordFileReading, RecordZeroDoesNotExist) {
  TempDir dir;
  const auto paths = WriteYearFiles(dir.path(), {.year = 84, .weeks = 1});
  RecordFile price;
  ASSERT_TRUE(price.Open(paths.price.string(), 140, HostPaths(ProcessEnvironment()), nullptr));
  EXPECT_THROW(price.Read(0), StoreError);
}

struct MapCase {
  std::string dos;
  std::optional<std::string> host;  // relative to the temporary directory when it does not start with "/"
};

TEST(MapDosName, DrivesHomeHostPathsAndCase) {
  TempDir dir;
  const std::string root = dir.path().string();
  fs::create_directories(dir.path() / "DATA");
  fs::create_directories(dir.path() / "home");
  Touch(dir.path() / "DATA" / "DJ83.DJA");
  Touch(dir.path() / "DATA" / "vol83.dja");
  Touch(dir.path() / "DATA" / "MIX.DJA");
  Touch(dir.path() / "DATA" / "mix.dja");
  const EnvLookup env = TableEnv({{"VELMORANCE_DRIVE_D", root}, {"VELMORANCE_DRIVE_E", root + "/"}, {"HOME", root + "/home"}});

  const MapCase cases[] = {
      {"D:\\DATA\\DJ83.DJA", root + "/DATA/DJ83.DJA"},
      {"d:\\DATA\\DJ83.DJA", root + "/DATA/DJ83.DJA"},  // the drive letter's case does not matter
      {"D:DATA\\DJ83.DJA", root + "/DATA/DJ83.DJA"},
      {"E:\\DATA\\DJ83.DJA", root + "/DATA/DJ83.DJA"},
      {"C:\\DATA\\DJ83.DJA", std::nullopt},  // no VELMORANCE_DRIVE_C
      {"D:\\DATA\\VOL83.DJA", root + "/DATA/vol83.dja"},  // lower-case copy found
      {"D:\\DATA\\MIX.DJA", root + "/DATA/MIX.DJA"},      // the exact name wins
      {"D:\\DATA\\mix.dja", root + "/DATA/mix.dja"},
      {"D:\\DATA\\DJ84.DJA", root + "/DATA/DJ84.DJA"},    // need not exist
      {"~/notes.txt", root + "/home/notes.txt"},
      {root + "/DATA\\DJ83.DJA", root + "/DATA/DJ83.DJA"},  // a host path with DataPath's "\"
      {root + "/DATA/dj83.DJA", root + "/DATA/DJ83.DJA"},
      {"sub\\DJ83.DJA", "sub/DJ83.DJA"},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(HostPaths(env).MapDosName(c.dos), c.host);
  }
  EXPECT_EQ(HostPaths(TableEnv({})).MapDosName("~/x"), std::nullopt);
}

// Among thousands of names, a name is found ignoring case; of several that differ only in case
// the exact one wins, else the first in name order; a name the folder lacks maps as written.
TEST(HostPaths, ACrowdedFolderFindsEachNameIgnoringCase) {
  TempDir dir;
  for (int i = 0; i < 3000; ++i) Touch(dir.path() / ("note" + std::to_string(i) + ".txt"));
  for (const char* name : {"dj83.dja", "dJ83.DJA", "Dj83.dja", "VOL83.dja", "vol83.DJA"}) Touch(dir.path() / name);
  const HostPaths host(TableEnv({}));
  const std::string root = dir.path().string() + "/";
  const MapCase cases[] = {
      {root + "DJ83.DJA", root + "Dj83.dja"},    // the first in name order of three
      {root + "dJ83.DJA", root + "dJ83.DJA"},    // the exact name wins
      {root + "VOL83.DJA", root + "VOL83.dja"},
      {root + "NOTE2999.TXT", root + "note2999.txt"},
      {root + "note2999.txt", root + "note2999.txt"},
      {root + "NOTE3000.TXT", root + "NOTE3000.TXT"},  // not in the folder
      {root + "DJ83.DJ", root + "DJ83.DJ"},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(host.MapDosName(c.dos), c.host);
  }
}

// A folder is listed once; a listed name whose open fails (renamed or removed since) is looked
// up once more, so the listing never hides what the folder holds now.
TEST(HostPaths, AStaleListingIsLookedAtAgainWhenAnOpenFails) {
  TempDir dir;
  const HostPaths host(TableEnv({}));
  const std::string name = dir.path().string() + "/DJ83.DJA";
  Touch(dir.path() / "dj83.dja");
  EXPECT_EQ(host.MapDosName(name), dir.path().string() + "/dj83.dja");

  fs::rename(dir.path() / "dj83.dja", dir.path() / "Dj83.Dja");  // the listing still says dj83.dja
  RecordFile f;
  std::string error;
  EXPECT_TRUE(f.Open(name, 140, host, &error)) << error;
  EXPECT_EQ(host.MapDosName(name), dir.path().string() + "/Dj83.Dja");

  fs::remove(dir.path() / "Dj83.Dja");
  EXPECT_FALSE(f.Open(name, 140, host, &error));
  EXPECT_EQ(error, std::strerror(ENOENT));
}

// What is typed is code page 437 (é is byte 0x82, É 0x90); the host names its files in UTF-8.
// A typed name spelled for the host finds its file, ignoring the case of the Latin-1 letters as
// of the ASCII ones where the name as written is not there; the host's own bytes (a DataPath,
// a drive's folder) pass as they are, so that a folder named in UTF-8 is found by an ASCII name.
TEST(HostPaths, TypedNamesPastAsciiFindTheFilesTheHostNamesInUtf8) {
  TempDir dir;
  const std::string root = dir.path().string();
  const std::string donnees = "donn\xC3\xA9" "es.txt";   // données.txt
  const std::string uber = "\xC3\x9C" "ber.dat";          // Über.dat
  const std::string etre = "\xC3\x8A" "tre.txt";          // Être.txt: Ê is not in code page 437
  const std::string strasse = "Stra\xC3\x9F" "e.txt";     // Straße.txt
  const std::string sigma = "\xCF\x83.txt";               // σ.txt
  const std::string folder = "Donn\xC3\xA9" "es";         // Données, a folder the host named
  fs::create_directories(dir.path() / folder);
  for (const std::string& name : {donnees, uber, etre, strasse, sigma}) Touch(dir.path() / name);
  Touch(dir.path() / folder / "dj83.dja");
  const HostPaths host(TableEnv({{"VELMORANCE_DRIVE_D", root + "/" + folder}}));

  struct TypedCase {
    std::string host_part;  // a DataPath as the host gave it
    std::string typed;      // code page 437
    std::string found;      // under root
  };
  const TypedCase cases[] = {
      {root + "/", "donn\x82" "es.txt", "/" + donnees},  // as written
      {root + "/", "DONN\x90" "ES.TXT", "/" + donnees},  // ignoring case: É is é
      {root + "/", "\x9A" "ber.dat", "/" + uber},
      {root + "/", "\x81" "BER.DAT", "/" + uber},        // ü is Ü
      {root + "/", "\x88" "tre.txt", "/" + etre},        // ê is Ê, which no key types
      {root + "/", "STRA\xE1" "E.TXT", "/" + strasse},   // ß is its own capital
      {root + "/", "\xE4.txt", "/\xCE\xA3.txt"},         // Σ: the Greek letters keep their case
      {root + "/" + folder + "/", "DJ83.DJA", "/" + folder + "/dj83.dja"},  // a UTF-8 DataPath
      {"D:\\", "DJ83.DJA", "/" + folder + "/dj83.dja"},                    // a drive's UTF-8 folder
      {"D:\\", "..\\donn\x82" "es.txt", "/" + folder + "/../" + donnees},
      {root + "/", "NOTE.TXT", "/NOTE.TXT"},             // ASCII maps as before: not there, as typed
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(host.MapDosName(c.host_part + HostSpelling(c.typed)), root + c.found);
  }
}

// Typed text spelled for the host shows on the screen as it was typed; a host name shows its
// characters, '?' for one the code page lacks or a byte that is not UTF-8.
TEST(HostPaths, SpellingsBetweenTheScreenAndTheHost) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;  // no key types it
    const std::string typed(1, static_cast<char>(b));
    EXPECT_EQ(ScreenSpelling(HostSpelling(typed)), typed) << b;
  }
  const std::pair<std::string, std::string> shown[] = {
      {"/home/ann/data", "/home/ann/data"},
      {"/srv/Donn\xC3\xA9" "es/\xC3\x9C" "ber", "/srv/Donn\x82" "es/\x9A" "ber"},
      {"/srv/\xE2\x82\xAC/\xE6\x97\xA5", "/srv/?/?"},      // € and 日: not in the code page
      {"/srv/\xE9t\xE9", "/srv/?t?"},                        // Latin-1 bytes, not UTF-8
      {"/srv/a\nb\x7F", "/srv/a?b?"},                        // control characters
      {"/srv/\xC3", "/srv/?"},                               // a sequence cut short
  };
  for (const auto& [host_name, screen] : shown) EXPECT_EQ(ScreenSpelling(host_name), screen) << host_name;
}

TEST(ProcessEnvironment, ReadsTheProcessVariables) {
  ASSERT_EQ(setenv("VELMORANCE_TEST_VARIABLE", "some value", 1), 0);
  ASSERT_EQ(unsetenv("VELMORANCE_TEST_UNSET"), 0);
  const EnvLookup env = ProcessEnvironment();
  EXPECT_EQ(env("VELMORANCE_TEST_VARIABLE"), "some value");
  EXPECT_EQ(env("VELMORANCE_TEST_UNSET"), std::nullopt);
}

}  // namespace
}  // namespace velmorance
