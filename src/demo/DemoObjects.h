#pragma once

#include <memory>

class C3do;

// The grandstand placed beside the start and finish straight: six rows of seats rising away
// from the track, a back wall and a roof. Its front runs along the x axis at y = 0, facing +y;
// it is 50 m long and 12 m deep.
std::unique_ptr<C3do> BuildGrandstand();
// A marshal's hut: a small box with a door and a roof, 3 m by 2.5 m, centred on the origin.
std::unique_ptr<C3do> BuildMarshalHut();
