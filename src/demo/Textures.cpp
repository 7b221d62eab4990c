/*
 * Paints the demo's textures pixel by pixel from noise, simple geometry and a seeded generator.
 * The larger patterns come from layered lattice noise, built once for a picture and then sampled
 * at each pixel, with single random draws on top for grain. Pictures are either RGB or indexed,
 * and some of the indexed ones also fill the colour map that their indices refer to. The generator
 * is passed by reference and moves on with each draw, so adding, dropping or reordering draws
 * changes the rest of the picture and whatever is painted later from the same generator.
 */
#include "demo/Textures.h"

#include "demo/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Smooth noise on a lattice that wraps around, so that the picture tiles; values in [0, 1).
class TileNoise {
public:
    // Draws period × period values, row by row, so the period decides how far the generator moves
    // on.
    TileNoise(DemoRandom& random, int period) : m_Period(period), m_Values(period * period) {
        for (double& v : m_Values)
            v = random.Unit();
    }
    // u, v in lattice cells.
    double At(double u, double v) const {
        // Floor rather than a plain cast, so that a negative coordinate falls in the cell below it
        // and the fractions stay in [0, 1).
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        const double fx = Smooth(u - x0), fy = Smooth(v - y0);
        const double a = Cell(x0, y0), b = Cell(x0 + 1, y0), c = Cell(x0, y0 + 1),
                     d = Cell(x0 + 1, y0 + 1);
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
    }

private:
    // Its slope is zero at 0 and 1, so neighbouring cells meet without a visible crease.
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Cell(int x, int y) const {
        // The remainder of a negative number is negative in C++, hence the second step: with a
        // period of 4, x = -1 gives -1, then 3, the last column.
        x = ((x % m_Period) + m_Period) % m_Period;
        y = ((y % m_Period) + m_Period) % m_Period;
        return m_Values[static_cast<std::size_t>(y * m_Period + x)];
    }
    int m_Period;
    std::vector<double> m_Values;
};

// Octaves of noise over a square picture of `size` pixels.
double Fractal(const std::vector<TileNoise>& octaves, int size, int x, int y) {
    // Each octave has twice the detail and half the strength of the one before. Four of them weigh
    // 1 + 0.5 + 0.25 + 0.125 = 1.875, and dividing by that keeps the result in [0, 1). The list
    // must not be empty.
    double sum = 0, weight = 0, amplitude = 1;
    // Must start and double just as in Octaves. Then the picture's width covers a whole number of
    // lattice periods, and its right edge runs on into its left.
    int period = 4;
    for (const TileNoise& n : octaves) {
        sum += amplitude *
               n.At(static_cast<double>(x) * period / size, static_cast<double>(y) * period / size);
        weight += amplitude;
        amplitude *= 0.5;
        period *= 2;
    }
    return sum / weight;
}

std::vector<TileNoise> Octaves(DemoRandom& random, int count) {
    std::vector<TileNoise> octaves;
    int period = 4;
    for (int i = 0; i < count; ++i, period *= 2)
        octaves.emplace_back(random, period);
    return octaves;
}

// Rounds and clamps, so callers may overshoot the range without the value wrapping round.
std::uint8_t Byte(double v) {
    return static_cast<std::uint8_t>(std::max(0.0, std::min(255.0, std::round(v))));
}

// Rounds down, unlike Byte, so that a uniform draw over [3, 7) gives 3, 4, 5 and 6 equally often.
std::uint8_t Nibble(double v) {
    return static_cast<std::uint8_t>(std::max(0.0, std::min(15.0, std::floor(v))));
}
} // namespace

RgbImage AsphaltTexture(DemoRandom& random, int size) {
    RgbImage img(size, size);
    const auto octaves = Octaves(random, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The base runs from 70 to just under 110. About 7% of the pixels are then lightened
            // and 5% darkened.
            double v = 70 + 40 * Fractal(octaves, size, x, y);
            const double grain = random.Unit();
            if (grain > 0.93)
                v += 35; // a light stone of the aggregate
            else if (grain < 0.05)
                v -= 20;
            img.Set(x, y, {Byte(v), Byte(v), Byte(v + 4)});
        }
    return img;
}

RgbImage SkyTexture(DemoRandom& random, int width, int height) {
    RgbImage img(width, height);
    const auto octaves = Octaves(random, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The height must be at least 2, as the bottom row is number height - 1 and divides
            // here.
            const double up = 1.0 - static_cast<double>(y) / (height - 1); // 1 at the top
            // Noise up to 0.55 is clear sky. Above it the cover grows, 0.8 giving 0.55, and stays
            // below 1, so the blend below cannot overshoot the cloud colour. The row is scaled to
            // the width because Fractal expects a square picture.
            const double cloud =
                std::max(0.0, Fractal(octaves, width, x, y * width / height) - 0.55) * 2.2;
            // From (60, 115, 197) at the top to (150, 185, 217) at the bottom. No channel passes
            // 217, the brightest level a 15-bit mip can show.
            const double r = 150 - 90 * up, g = 185 - 70 * up, b = 217 - 20 * up;
            img.Set(x, y,
                    {Byte(r + (210 - r) * cloud), Byte(g + (212 - g) * cloud),
                     Byte(b + (215 - b) * cloud)});
        }
    return img;
}

IndexedImage GrassTexture(DemoRandom& random, int size) {
    // The built-in palette's greens from light to dark.
    static const std::uint8_t kGreens[] = {68, 69, 70, 71, 72, 73};
    IndexedImage img(size, size);
    const auto octaves = Octaves(random, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Four bands across the texture, an even number, so light and dark still alternate
            // where copies meet.
            const bool stripe = (x * 4 / size) % 2 == 0; // mown in two directions
            double v = Fractal(octaves, size, x, y) * 4 + random.Unit() * 1.5 + (stripe ? 0 : 1);
            // The sum can come close to 6.5, so the clamp is needed to stay within the six greens.
            const int i = std::max(0, std::min(5, static_cast<int>(v)));
            img.Set(x, y, kGreens[i]);
        }
    return img;
}

IndexedImage KerbTexture(DemoRandom& random, int size, ColourMap16& colours) {
    colours = {};
    const DemoRgb reds[] = {{205, 32, 28}, {185, 25, 22}, {160, 20, 18}, {215, 48, 40}};
    const DemoRgb whites[] = {{232, 232, 228}, {215, 215, 210}, {198, 198, 195}, {240, 240, 238}};
    // Entries 0 to 3 are reds and 4 to 7 whites; the pixel loop relies on this when it adds 0 to 3
    // to a base of 0 or 4.
    for (int i = 0; i < 4; ++i) {
        colours[static_cast<std::size_t>(i)] = reds[i];
        colours[static_cast<std::size_t>(4 + i)] = whites[i];
    }
    colours[8] = {60, 60, 60}; // the joints between stones
    IndexedImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int band = (x * 2 / size); // two stones across the texture
            // With a size of 64 the joints are columns 0 and 32, the first column of each stone.
            // The size must be at least 2, or this divides by zero.
            const bool joint = (x % (size / 2)) == 0;
            const std::uint8_t base = band == 0 ? 0 : 4;
            img.Set(x, y, joint ? 8 : static_cast<std::uint8_t>(base + random.Below(4)));
        }
    return img;
}

IndexedImage GravelTexture(DemoRandom& random, int size, ColourMap16& colours) {
    // An even ramp from dark (120, 105, 80) to light (215, 190, 150), so a higher index is a
    // lighter shade and the shading below can work on indices alone.
    for (int i = 0; i < 16; ++i) {
        const double t = i / 15.0;
        colours[static_cast<std::size_t>(i)] = {Byte(120 + 95 * t), Byte(105 + 85 * t),
                                                Byte(80 + 70 * t)};
    }
    IndexedImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.Set(x, y, Nibble(3 + random.Unit() * 4));
    // Pebbles, each a small shaded disc, wrapping at the edges.
    const int pebbles = size * size / 12;
    // Later pebbles paint over earlier ones, so they overlap like loose stones.
    for (int p = 0; p < pebbles; ++p) {
        const int cx = static_cast<int>(random.Below(static_cast<std::uint32_t>(size)));
        const int cy = static_cast<int>(random.Below(static_cast<std::uint32_t>(size)));
        const double r = random.Range(1.0, 2.6);
        const double light = random.Range(6, 13);
        // Three pixels each way are enough for the largest radius, 2.6. A larger one would need a
        // wider loop, or the discs would be cut off square.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const double d = std::hypot(dx, dy);
                if (d > r)
                    continue;
                // Adding the size first keeps the sum from going negative: with 64 pixels, column
                // 0 and dx = -3 give 61.
                const int x = (cx + dx + size) % size, y = (cy + dy + size) % size;
                // Brightest towards the upper left. With light = 10 the centre gets 12, the pixel
                // at (-1, -1) 11 and the one at (1, 1) 9.
                img.Set(x, y, Nibble(light + 2 - d - (dx + dy) * 0.4));
            }
    }
    return img;
}

IndexedImage StandTexture(DemoRandom& random, int size) {
    // Blue seats (indices 1 to 3), grey steps (40 to 42) and spectators.
    IndexedImage img(size, size);
    // Eight rows of seats. The size must be at least 8, or the remainder by row divides by zero.
    const int row = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The top third of a row is step and the rest seats: at size 64 a row has 8 lines, 2
            // grey and 6 blue.
            const int inRow = y % row;
            std::uint8_t v = inRow < row / 3 ? static_cast<std::uint8_t>(40 + random.Below(3))
                                             : static_cast<std::uint8_t>(1 + random.Below(3));
            img.Set(x, y, v);
        }
    const std::uint8_t people[] = {17, 8, 47, 63, 16};
    for (int n = 0; n < size * size / 40; ++n) {
        const int x = static_cast<int>(random.Below(static_cast<std::uint32_t>(size)));
        // Starts just below the step. The figure is two thirds of a row tall, so it ends within
        // its own row.
        const int y = static_cast<int>(random.Below(8)) * row + row / 3;
        const std::uint8_t c = people[random.Below(5)];
        for (int dy = 0; dy < row * 2 / 3; ++dy)
            img.Set(x, std::min(size - 1, y + dy), c);
    }
    return img;
}

IndexedImage TreeSprite(DemoRandom& random, int width, int height, ColourMap16& colours) {
    colours = {};
    // The background, the first colour, which the 3D view leaves see-through: grass, for
    // whatever draws the sprite whole.
    colours[0] = {62, 150, 60};
    colours[1] = {92, 60, 34};
    colours[2] = {70, 45, 25};
    // Entries 3 to 10 run from dark to light green, which lets the crown's shade be added to 3.
    for (int i = 0; i < 8; ++i)
        colours[static_cast<std::size_t>(3 + i)] = {Byte(20 + 9 * i), Byte(70 + 14 * i),
                                                    Byte(20 + 6 * i)};
    IndexedImage img(width, height);
    const double cx = width / 2.0;
    const int trunkTop = height * 2 / 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t v = 0;
            if (y >= trunkTop && std::fabs(x + 0.5 - cx) < width / 14.0)
                v = x < cx ? 2 : 1;
            // The crown: a cone of foliage, lit from the left.
            const double top = height * 0.05, bottom = trunkTop + height * 0.05;
            if (y > top && y < bottom) {
                // Widens from nothing at the top to 0.45 of the width at the bottom, so the crown
                // stays inside the picture. It ends a little below the trunk's top and is painted
                // after it, hiding the join.
                const double half = (y - top) / (bottom - top) * width * 0.45;
                const double dx = x + 0.5 - cx;
                // The random factor, from 0.85 to 1, frays the outline.
                if (std::fabs(dx) < half * (0.85 + 0.15 * random.Unit())) {
                    // Falls from about 7 at the left edge to 4 at the right, plus up to 2 of
                    // noise. The limit of 7 in the next step keeps the index at 10 or below, the
                    // last green.
                    const double shade = 4 + 3 * (1 - (dx / half + 1) / 2) + random.Unit() * 2;
                    v = Nibble(3 + std::min(7.0, shade - 1));
                }
            }
            img.Set(x, y, v);
        }
    return img;
}

IndexedImage ChequeredFlag(int width, int height, int squares) {
    IndexedImage img(width, height);
    // One side length serves both directions, so the squares stay square whatever the height. At
    // least 1, since more squares than pixels would otherwise give a division by zero; squares
    // itself must not be 0.
    const int side = std::max(1, width / squares);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.Set(x, y, static_cast<std::uint8_t>(((x / side) + (y / side)) % 2));
    return img;
}
