/*
 * Writes small binary files field by field and makes demo content for two of them. The byte layout
 * is simply the order of the write calls, with sizes given as constants, so a change to a field or
 * an array length also needs its constant changed. DemoCarSetup fills what WriteSetup stores, and
 * EngineSound makes samples that suit WriteWav at the same sample rate.
 */
#include "demo/SmallKinds.h"

#include "foundations/BinaryIO.h"

#include <cmath>

namespace {
// The tag fills eight bytes: "SPRITE" is followed by two zeros, a longer tag is cut, and one of
// eight letters has no closing zero.
void WriteTag8(std::ostream& out, const std::string& tag) {
    char field[8] = {};
    for (std::size_t i = 0; i < tag.size() && i < sizeof field; ++i)
        field[i] = tag[i];
    out.write(field, sizeof field);
}

template <std::size_t N> void WriteFloats(std::ostream& out, const std::array<float, N>& values) {
    for (float v : values)
        WriteFloat(out, v);
}
} // namespace

void WriteSrb(std::ostream& out, const SrbSprite& sprite) {
    WriteTag8(out, sprite.tag1);
    WriteInt32(out, sprite.value1);
    WriteTag8(out, sprite.tag2);
    WriteInt32(out, sprite.value2);
    WriteFloats(out, sprite.sxy);
    WriteTag8(out, sprite.tag3);
    // The byte size of the block that follows: nine floats of 4 bytes.
    WriteInt32(out, 36);
    WriteFloats(out, sprite.shxy);
    out.write(reinterpret_cast<const char*>(sprite.mip.data()),
              static_cast<std::streamsize>(sprite.mip.size()));
}

void WriteSetup(std::ostream& out, const CarSetup& s) {
    out.write("STP ", 4); // the three leading words: a tag, a version and the size
    WriteInt32(out, 1);
    // The size counts the 12 leading bytes too. The fields up to unkInts end at 84, the two zero
    // words at 92, bumpRubber at 220, and the last padding at 264.
    WriteInt32(out, 264);
    WriteFloats(out, s.unk);
    WriteFloats(out, s.gears);
    WriteFloat(out, s.differential);
    for (std::int32_t v : s.unkInts)
        WriteInt32(out, v);
    WriteInt32(out, 0); // offsets 84 and 88
    WriteInt32(out, 0);
    WriteFloats(out, s.tirePressure);
    WriteFloats(out, s.wheelRate);
    WriteFloats(out, s.bump);
    WriteFloats(out, s.rebound);
    WriteFloats(out, s.camber);
    WriteFloats(out, s.tireUnk);
    WriteFloats(out, s.bumpRubber);
    for (float v : {s.toeInFront, s.toeInRear, s.rollBarFront, s.rollBarRear, s.rideHeightFront,
                    s.rideHeightRear})
        WriteFloat(out, v);
    WriteInt32(out, s.clutches);
    WriteFloat(out, s.fuel);
    WriteFloat(out, s.steeringRatio);
    WriteFloat(out, s.frontBrakeBias);
    WriteUInt8(out, s.asymmetric);
    // Pads the single byte before it to a full word, bringing the total to 264.
    out.write("\0\0\0", 3);
}

CarSetup DemoCarSetup() {
    CarSetup s;
    s.unk = {1.0f, 0.5f};
    s.gears = {2.92f, 2.21f, 1.78f, 1.49f, 1.28f, 1.12f};
    s.differential = 4.25f;
    // Nine different values, so two swapped positions would show in the written file.
    s.unkInts = {3, 5, 7, 4, 6, 2, 8, 1, 0};
    s.tirePressure = {1.35f, 1.35f, 1.25f, 1.25f};
    s.wheelRate = {145.0f, 145.0f, 130.0f, 130.0f};
    s.bump = {5.0f, 5.0f, 4.0f, 4.0f};
    s.rebound = {8.0f, 8.0f, 7.0f, 7.0f};
    s.camber = {-3.25f, -3.25f, -1.75f, -1.75f};
    s.tireUnk = {0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
    s.bumpRubber = {12.0f, 12.0f, 10.0f, 10.0f};
    s.toeInFront = 0.10f;
    s.toeInRear = 0.25f;
    s.rollBarFront = 6.0f;
    s.rollBarRear = 5.0f;
    s.rideHeightFront = 30.0f;
    s.rideHeightRear = 62.0f;
    s.clutches = 1;
    s.fuel = 24.5f;
    s.steeringRatio = 14.0f;
    s.frontBrakeBias = 58.0f;
    s.asymmetric = 0;
    return s;
}

void WriteWav(std::ostream& out, const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. 1000 samples give 2036.
    WriteUInt32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    WriteUInt32(out, 16);
    WriteUInt16(out, 1); // PCM
    WriteUInt16(out, 1); // mono
    WriteUInt32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes a second, then bytes a sample frame and bits a sample: one channel of two bytes.
    WriteUInt32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    WriteUInt16(out, 2);
    WriteUInt16(out, 16);
    out.write("data", 4);
    WriteUInt32(out, dataBytes);
    for (std::int16_t v : samples)
        WriteUInt16(out, static_cast<std::uint16_t>(v));
}

std::vector<std::int16_t> EngineSound(int sampleRate, double seconds) {
    // The fraction of a sample is dropped. A length of zero gives an empty vector, and the
    // division by n is not reached.
    const auto n = static_cast<std::size_t>(sampleRate * seconds);
    std::vector<std::int16_t> samples(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double frequency = 90.0 + 260.0 * t * t; // firing frequency, Hz
        // Adding up small phase steps keeps the wave unbroken while the pitch climbs from 90
        // towards 350 Hz; at half time it is 155. Dropping whole turns keeps phase in [0, 1).
        phase += frequency / sampleRate;
        phase -= std::floor(phase);
        // A sawtooth with a little of its octave, faded in and out.
        const double saw = 2 * phase - 1;
        const double octave = 2 * (phase * 2 - std::floor(phase * 2)) - 1;
        // Rises over the first 5% and falls over the last 10%. The two waves' weights add up to 1,
        // so samples stay within ±9000, well inside 16 bits.
        const double envelope = std::min(1.0, t * 20) * std::min(1.0, (1 - t) * 10);
        samples[i] =
            static_cast<std::int16_t>(std::lround(9000 * envelope * (0.7 * saw + 0.3 * octave)));
    }
    return samples;
}
