/*
 * Builds a random data directory for a soak run and takes snapshots of directories. MakeDataSet
 * first chooses where the year files go, if there are any; PlacePairs then copies or generates
 * price and volume pairs and damages some of them, and ReshapeFiles may remove, rename or replace
 * whole files. Other input files are added at the end. The DataSet collects the years, file names
 * and a description of the damage along the way. Choices are drawn from the caller's generator, so
 * adding or reordering a draw changes what a given seed produces.
 */
#include "dataset.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "random.h"
#include "support/year_files.h"

namespace velmorance::soak {

namespace fs = std::filesystem;

namespace {

struct Candidate {
  int year;
  char layout;
};

// The pairs the catalogue looks for: ShortLayout 82 to 85, LongLayout 85 to 100.
std::vector<Candidate> Candidates() {
  // Year 85 exists in both layouts, which makes 4 + 16 = 20 candidates. PlacePairs indexes this
  // list with its loop counter, so its count must not exceed that.
  std::vector<Candidate> c;
  for (int y = 82; y <= 85; ++y) c.push_back({y, ' '});
  for (int y = 85; y <= 100; ++y) c.push_back({y, 'N'});
  return c;
}

// The part of the name shared by a pair: year 85 in layout N gives "85N.DJA", and year 100 gives
// "00N.DJA". Callers put "DJ" or "VOL" in front.
std::string Stem(const Candidate& c) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", c.year % 100);
  return std::string(digits) + (c.layout == 'N' ? "N" : "") + ".DJA";
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A single that the plots may meet in a damaged file.
float OddValue(std::mt19937_64& rng) {
  switch (Between(rng, 0, 7)) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -std::numeric_limits<float>::infinity();
    case 3: return std::numeric_limits<float>::max();
    case 4: return std::numeric_limits<float>::denorm_min();
    case 5: return -static_cast<float>(Between(rng, 1, 100000));
    case 6: return 0.0f;
    // Takes any 32-bit pattern as a float, so unusual NaNs and tiny or huge values turn up too.
    default: return std::bit_cast<float>(static_cast<uint32_t>(rng()));
  }
}

// One way of damaging a file's bytes; returns what it did.
std::string Damage(std::vector<uint8_t>& b, bool is_price, int record_length, std::mt19937_64& rng) {
  switch (Between(rng, 0, 7)) {
    case 0: {  // cut short, often near a record boundary
      // With 160-byte records, two records and an offset of -1 cut the file at byte 319, one short
      // of a boundary. The max keeps zero records with a negative offset from wrapping to a huge
      // size, and the min below makes sure the file never grows here.
      const size_t at = Chance(rng, 0.5) && record_length > 0
                            ? static_cast<size_t>(std::max(0, record_length * Between(rng, 0, 5) + Between(rng, -3, 3)))
                            : static_cast<size_t>(Between(rng, 0, static_cast<int>(b.size())));
      b.resize(std::min(at, b.size()));
      return "cut to " + std::to_string(b.size()) + " bytes";
    }
    case 1: {
      const int n = Between(rng, 1, 3000);
      for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(rng()));
      return "grown by " + std::to_string(n) + " random bytes";
    }
    case 2: {
      const int n = Between(rng, 1, 40);
      for (int i = 0; i < n && !b.empty(); ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
      return std::to_string(n) + " random bytes changed";
    }
    case 3: {
      if (!is_price || b.size() < 2) return "left whole";
      static const std::vector<int> counts = {0, -1, -32768, 32767, 1, 2, 53, 60, 1000, 32766};
      const int count = Chance(rng, 0.7) ? Pick(rng, counts) : static_cast<int16_t>(rng());
      // The count is stored low byte first: 53 becomes 35 00 in hex, and -1 becomes ff ff.
      b[0] = static_cast<uint8_t>(count);
      b[1] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
      return "WeekCount " + std::to_string(count);
    }
    case 4: {
      b.resize(static_cast<size_t>(Between(rng, 0, 4000)));
      for (uint8_t& c : b) c = static_cast<uint8_t>(rng());
      return "replaced by " + std::to_string(b.size()) + " random bytes";
    }
    case 5:
      b.clear();
      return "emptied";
    case 6: {
      const int n = Between(rng, 1, 30);
      for (int i = 0; i < n && b.size() >= 4; ++i) {
        // Picks a 4-byte slot counted from the start of the file, so a whole value is replaced.
        // The loop condition keeps the divisor from being zero.
        const size_t at = (rng() % (b.size() / 4)) * 4;
        const uint32_t bits = std::bit_cast<uint32_t>(OddValue(rng));
        for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(bits >> (8 * k));
      }
      return std::to_string(n) + " odd values (NaN, infinities, huge, negative)";
    }
    default: {
      if (is_price || record_length <= 8) return "left whole";
      // Dates without their dashes, with other numbers, or binary.
      for (size_t r = record_length; r <= b.size(); r += static_cast<size_t>(record_length)) {
        if (!Chance(rng, 0.5)) continue;
        for (size_t k = r - 8; k < r; ++k) b[k] = Chance(rng, 0.5) ? static_cast<uint8_t>("0123456789-- x"[rng() % 14]) : static_cast<uint8_t>(rng());
      }
      return "WeekDates scrambled";
    }
  }
}

// A pair written afresh: random week count, prices and volumes, sometimes odd values and dates.
void WritePair(const fs::path& dir, const Candidate& c, std::mt19937_64& rng) {
  velmorance::testing::FixtureYear pair_files;
  pair_files.year = c.year;
  pair_files.layout = c.layout;
  pair_files.weeks = Between(rng, 1, 60);
  const float base = static_cast<float>(Between(rng, 500, 4000));
  const float swing = static_cast<float>(Between(rng, 0, 300));
  const bool odd = Chance(rng, 0.2);
  const uint64_t salt = rng();
  // Gives each week, day and hour its own generator, seeded from the salt. A cell therefore has
  // the same value however often and in whatever order the writer asks for it.
  auto noise = [salt](int w, int d, int h) {
    std::mt19937_64 r(salt ^ (static_cast<uint64_t>(w) * 1000003u + static_cast<uint64_t>(d) * 1009u + static_cast<uint64_t>(h)));
    return r;
  };
  pair_files.price = [=](int w, int d, int h) {
    auto r = noise(w, d, h);
    if (odd && r() % 50 == 0) return OddValue(r);
    if (r() % 30 == 0) return 0.0f;  // a closed hour
    return base + swing * std::sin(static_cast<float>(w * 5 + d) / 7.0f) + static_cast<float>(r() % 100) / 4.0f;
  };
  pair_files.volume = [=](int w, int d, int h) {
    // The shift by 100 weeks gives volumes other seeds than the prices of the same cell.
    auto r = noise(w + 100, d, h);
    if (odd && r() % 50 == 0) return OddValue(r);
    return static_cast<float>(r() % 40000);
  };
  // The number of volume records may now fall short of the week count or exceed it by up to three.
  if (Chance(rng, 0.3)) pair_files.volume_records = Between(rng, 0, pair_files.weeks + 3);
  if (Chance(rng, 0.1)) pair_files.date = [salt](int w) { return std::to_string((salt + static_cast<uint64_t>(w)) % 100000000); };
  velmorance::testing::WriteYearFiles(dir, pair_files);
}

// The demo set's pairs by candidate.
std::vector<Candidate> DemoPairs(const fs::path& demo) {
  std::vector<Candidate> found;
  for (const Candidate& c : Candidates()) {
    if (fs::exists(demo / ("DJ" + Stem(c))) && fs::exists(demo / ("VOL" + Stem(c)))) found.push_back(c);
  }
  return found;
}

std::string RandomNumbersText(std::mt19937_64& rng) {
  std::string t;
  const int n = Between(rng, 0, 400);
  static const std::vector<std::string> seps = {",", " ", "\r\n", "\n", " , ", ",,", "\r\n\r\n"};
  for (int i = 0; i < n; ++i) {
    switch (Between(rng, 0, 9)) {
      case 0: t += std::to_string(Between(rng, -5000, 5000)) + "E" + std::to_string(Between(rng, -50, 50)); break;
      // Beyond the largest single, which is about 3.4e38.
      case 1: t += "1e39"; break;
      case 2: t += std::string(1, static_cast<char>(rng())); break;
      default: t += std::to_string(Between(rng, 500, 4000)) + "." + std::to_string(Between(rng, 0, 99)); break;
    }
    t += Pick(rng, seps);
  }
  // The end-of-file character of DOS text files.
  if (Chance(rng, 0.2)) t += '\x1a';
  return t;
}

void PlacePairs(const fs::path& dir, const fs::path& demo, int count, DataSet& set, std::mt19937_64& rng) {
  std::vector<Candidate> all = Candidates();
  std::shuffle(all.begin(), all.end(), rng);
  const std::vector<Candidate> demo_pairs = DemoPairs(demo);
  for (int i = 0; i < count; ++i) {
    Candidate c = all[static_cast<size_t>(i)];
    const bool from_demo = !demo_pairs.empty() && Chance(rng, 0.6);
    if (from_demo) {
      c = Pick(rng, demo_pairs);
      // The same demo pair can be drawn twice, and copy_file fails when its target exists.
      // Skipping the round means that fewer than count pairs may be placed.
      if (fs::exists(dir / ("DJ" + Stem(c)))) continue;
      fs::copy_file(demo / ("DJ" + Stem(c)), dir / ("DJ" + Stem(c)));
      fs::copy_file(demo / ("VOL" + Stem(c)), dir / ("VOL" + Stem(c)));
    } else {
      WritePair(dir, c, rng);
    }
    set.years.push_back(c.year);
    // Record lengths in bytes, which Damage needs to find record boundaries and the dates.
    const int price_length = c.layout == 'N' ? 160 : 140, volume_length = c.layout == 'N' ? 148 : 128;
    for (const bool is_price : {true, false}) {
      const fs::path file = dir / ((is_price ? "DJ" : "VOL") + Stem(c));
      std::vector<uint8_t> bytes = ReadAll(file);
      if (is_price && bytes.size() >= 2 && Chance(rng, 0.08)) {
        // The largest WeekCount, often with a year after it: the week sums must not overflow.
        bytes[0] = 0xff;
        bytes[1] = 0x7f;
        set.damage.push_back(file.filename().string() + ": WeekCount 32767");
      } else if (!Chance(rng, 0.3)) {
        continue;
      } else {
        set.damage.push_back(file.filename().string() + ": " + Damage(bytes, is_price, is_price ? price_length : volume_length, rng));
      }
      WriteAll(file, bytes);
    }
  }
}

// A file of the pair turned into something else: gone, a folder, a lower-case name.
void ReshapeFiles(const fs::path& dir, bool special_files, DataSet& set, std::mt19937_64& rng) {
  // The names are gathered before anything is changed, because the loop below removes and renames
  // entries of this directory. Sorting them matters as well: directory order is unspecified, and
  // without it the same draws could hit different files.
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".DJA") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    // Values 0 to 3 remove the file, 4 and 5 put a folder in its place, 6 to 9 give it a
    // lower-case name and 10 makes it a FIFO. The rest leave it alone, as 10 does without
    // special_files.
    const int what = Between(rng, 0, 99);
    const std::string name = f.filename().string();
    if (what < 4) {
      fs::remove(f);
      set.damage.push_back(name + ": removed");
    } else if (what < 6) {
      fs::remove(f);
      fs::create_directory(f);
      set.damage.push_back(name + ": a folder of that name");
    } else if (what < 10) {
      std::string lower = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      fs::rename(f, dir / lower);
      set.damage.push_back(name + ": renamed " + lower);
    } else if (what < 11 && special_files) {
      fs::remove(f);
      mkfifo(f.c_str(), 0644);
      set.damage.push_back(name + ": a FIFO");
    }
  }
}

}  // namespace

// dir must exist already and should be empty, since copying a demo file onto an existing one
// throws. Shapes 0 to 7 get no year files, 8 to 15 have them only in a subfolder, and the others
// have them in dir itself.
DataSet MakeDataSet(const fs::path& dir, const fs::path& demo_dir, std::mt19937_64& rng, bool special_files) {
  DataSet set;
  const int shape = Between(rng, 0, 99);
  if (shape < 8) {
    set.damage.push_back("no data at all");
  } else if (shape < 16) {
    set.sub_dir = Chance(rng, 0.5) ? "SUB" : "Sub";
    fs::create_directory(dir / set.sub_dir);
    PlacePairs(dir / set.sub_dir, demo_dir, Between(rng, 1, 3), set, rng);
    set.damage.push_back("data only in " + set.sub_dir);
  } else {
    PlacePairs(dir, demo_dir, Between(rng, 1, 5), set, rng);
    ReshapeFiles(dir, special_files, set, rng);
  }

  const std::string text = RandomNumbersText(rng);
  WriteAll(dir / "U.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  // Names to try as input, not a list of files that exist: besides U.TXT there are a missing file,
  // an empty name, folders, and forms with another case, a blank, quotes or a comma.
  set.user_files = {"U.TXT", "u.txt", "NONE.TXT", "", "/", ".", "U.TXT ", "\"U.TXT\"", "U,TXT"};
  if (fs::exists(demo_dir / "AVG10.DAT")) {
    fs::copy_file(demo_dir / "AVG10.DAT", dir / "AVG10.DAT");
    set.user_files.push_back("AVG10.DAT");
  }
  std::vector<uint8_t> noise(static_cast<size_t>(Between(rng, 0, 3000)));
  for (uint8_t& c : noise) c = static_cast<uint8_t>(rng());
  WriteAll(dir / "R.BIN", noise);
  set.user_files.push_back("R.BIN");
  if (special_files && Chance(rng, 0.05)) {
    // Reading this link never reaches an end. The FIFO below is the opposite case: opening it for
    // reading normally blocks until a writer appears.
    fs::create_symlink("/dev/zero", dir / "Z.TXT");
    set.user_files.push_back("Z.TXT");
    set.damage.push_back("Z.TXT: a link to /dev/zero");
  }
  if (special_files && Chance(rng, 0.05)) {
    mkfifo((dir / "P.TXT").c_str(), 0644);
    set.user_files.push_back("P.TXT");
    set.damage.push_back("P.TXT: a FIFO");
  }
  return set;
}

std::vector<FileImage> TakeImage(const fs::path& dir) {
  std::vector<FileImage> image;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    FileImage f{fs::relative(e.path(), dir).string(), {}};
    // Looks at the entry itself without following links. A link to /dev/zero thus counts as
    // special and is recorded by name only; following it could lead to an endless read.
    const fs::file_status st = e.symlink_status();
    if (fs::is_regular_file(st)) f.bytes = ReadAll(e.path());
    else f.path += fs::is_directory(st) ? " (folder)" : " (special)";  // never read a FIFO
    image.push_back(std::move(f));
  }
  // Directory order is unspecified, so sorting by path lets two images be compared entry by entry.
  std::sort(image.begin(), image.end(), [](const FileImage& a, const FileImage& b) { return a.path < b.path; });
  return image;
}

}  // namespace velmorance::soak
