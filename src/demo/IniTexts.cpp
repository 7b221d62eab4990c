/*
 * Formats the two ini texts with CRLF line ends, deriving the varying values from the lap length
 * and the seed. Each text seeds its own generator, so a further draw in one leaves the other
 * unchanged.
 */
#include "demo/IniTexts.h"

#include "demo/Random.h"
#include "foundations/Format.h"

#include <cmath>

namespace {
// Minutes, then seconds padded to two digits and three decimals: 83.5 becomes 1:23.500.
std::string LapTime(double seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    return StrFormat("%d:%06.3f", minutes, seconds - minutes * 60);
}
} // namespace

std::string TrackIniText(double lapMetres, int turns, std::uint64_t seed) {
    DemoRandom random = DemoRandom(seed).Fork(31);
    const int altitude = 80 + static_cast<int>(random.Below(300));
    return StrFormat("[track]\r\n"
                     "track_name=Stradel Demo Circuit\r\n"
                     "track_name_short=Demo\r\n"
                     "track_num_turns=%d\r\n"
                     "track_length=%d\r\n"
                     "track_altitude=%d\r\n",
                     turns, static_cast<int>(std::lround(lapMetres)), altitude);
}

std::string RecordIniText(double lapMetres, std::uint64_t seed) {
    DemoRandom random = DemoRandom(seed).Fork(32);
    // About 190 km/h on average for the race record, a little quicker in qualifying.
    const double race = lapMetres / (52.0 + random.Range(0, 2));
    const double qualifying = race * 0.97;
    return StrFormat("[race]\r\n"
                     "record_time=%s\r\n"
                     "record_driver=A. Demo\r\n"
                     "record_team=Stradel\r\n"
                     "record_year=2026\r\n"
                     "\r\n"
                     "[qualifying]\r\n"
                     "record_time=%s\r\n"
                     "record_driver=B. Demo\r\n"
                     "record_team=Stradel\r\n"
                     "record_year=2026\r\n",
                     LapTime(race).c_str(), LapTime(qualifying).c_str());
}
