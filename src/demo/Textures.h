#pragma once

#include "demo/Images.h"

#include <cstdint>

class DemoRandom;

// Procedural pictures of the demo. Textures tile, since the 3D view repeats them.

// Worn dark-grey asphalt with lighter aggregate (for 15-bit colour).
RgbImage AsphaltTexture(DemoRandom& random, int size);
// Sky: pale at the horizon (the bottom row), deeper blue above, with soft clouds.
RgbImage SkyTexture(DemoRandom& random, int width, int height);
// Mown grass in stripes, as indices of the built-in palette's greens.
IndexedImage GrassTexture(DemoRandom& random, int size);
// Red and white kerb stones: 4-bit values and their colour map.
IndexedImage KerbTexture(DemoRandom& random, int size, ColourMap16& colours);
// Pebbles of a gravel trap: 4-bit values and their colour map.
IndexedImage GravelTexture(DemoRandom& random, int size, ColourMap16& colours);
// Rows of grandstand seats, as indices of the built-in palette's greys and blues.
IndexedImage StandTexture(DemoRandom& random, int size);
// A tree for a sprite: 4-bit values, 0 the grass behind it, and their colour map.
IndexedImage TreeSprite(DemoRandom& random, int width, int height, ColourMap16& colours);
// A chequered flag.
IndexedImage ChequeredFlag(int width, int height, int squares);
