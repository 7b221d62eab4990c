#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// An SRB sprite: three tagged numbers, the SXY block, the 36-byte SHXY block, then a mip.
struct SrbSprite {
    std::string tag1 = "SPRITE";
    std::int32_t value1 = 1;
    std::string tag2 = "FRAMES";
    std::int32_t value2 = 1;
    std::array<float, 6> sxy{};
    std::string tag3 = "SHADOW";
    std::array<float, 9> shxy{};
    std::vector<std::uint8_t> mip; // the image, as a whole mip file
};
void WriteSrb(std::ostream& out, const SrbSprite& sprite);

// The 264 bytes of a car setup, by the offsets its readers use.
struct CarSetup {
    std::array<float, 2> unk{};
    std::array<float, 6> gears{};
    float differential = 0;
    std::array<std::int32_t, 9> unkInts{};
    std::array<float, 4> tirePressure{}, wheelRate{}, bump{}, rebound{}, camber{};
    std::array<float, 8> tireUnk{};
    std::array<float, 4> bumpRubber{};
    float toeInFront = 0, toeInRear = 0, rollBarFront = 0, rollBarRear = 0;
    float rideHeightFront = 0, rideHeightRear = 0;
    std::int32_t clutches = 0;
    float fuel = 0, steeringRatio = 0, frontBrakeBias = 0;
    std::uint8_t asymmetric = 0;
};
void WriteSetup(std::ostream& out, const CarSetup& setup);
// A plausible dry-weather setup of the demo car.
CarSetup DemoCarSetup();

// A mono 16-bit PCM WAV file.
void WriteWav(std::ostream& out, const std::vector<std::int16_t>& samples, int sampleRate);
// A short engine note rising in pitch, as a car leaving the pits.
std::vector<std::int16_t> EngineSound(int sampleRate, double seconds);
