#pragma once

#include "draw/Painter2D.h"

#include <array>
#include <string>
#include <vector>

class IProfile;

// The 3DO view's display settings, with their profile keys in "3doPreferences".
struct ViewSettings3d {
    static constexpr const char* kSection = "3doPreferences";

    int showPoints = 0;
    int showTextures = 0;
    int showAxis = 1;
    int showRandomColors = 0;
    int backgroundColor = 0xFFFFFF; // bits 0-7 red, 8-15 green, 16-23 blue
    int doubleBuffered = 1;
    int showSubObjectLocations = 1;
    int showCameras = 1;
    int CurrentViewType = 1; // 0 wireframe, 1 filled, 2 texture, 3 outlined
    int showPointNumbers = 0;
    int showObjects = 0;
    int showSrbs = 0;
    int showRoads = 1, showGrass = 1, showWalls = 1, showSubObjects = 1;
    int showCar = 1, showHorizon = 1, showCrowds = 1, showClouds = 1, showTrees = 1;
    int showBillboard = 1, showBrakeMarks = 1, showVehicles = 1, showInfield = 1;
    int showGrandstand = 1, showPeople = 1, showFence = 1;
    int showCameraNumbers = 1;
    int showPlanes = 0;
    int showTrk = 1;
    int showRooms = 1;
    // Draw the whole scene, not only its bounding box, while a rotation drag is in progress.
    int fullSceneWhileRotating = 0;
    // The editor's looks: filled and textured polygons lit by a light from above, by the
    // plane of their points; textures filtered rather than sampled nearest. Off here, so the
    // plain look stays the default of a bare view and of the drawing commands; the editor's
    // windows start with them on.
    int shadePolygons = 0;
    int smoothTextures = 0;
    // Not stored.
    int m_Show3doParts = 1;
    // Room lines and the box shown while rotating in a colour chosen against the background,
    // not in whatever colour was drawn last (the editor's windows).
    int m_ContrastLines = 0;
    int m_DrawDistance = -1;
    float m_PlaneSquareSize = 0.2f;

    // Reads every stored setting as the view does when it is created (sprites always start
    // hidden, the draw distance at -1).
    void Load(IProfile& profile);
    // Writes the settings the view writes when it is destroyed.
    void Save(IProfile& profile) const;
    // Sets a setting by its key (the profile keys, plus m_DrawDistance, m_PlaneSquareSize and
    // m_Show3doParts); false for an unknown key or a value that is not a number.
    bool Set(const std::string& key, const std::string& value);
    bool IsClassVisible(int displayClass) const;
    // Red, green and blue of the background, 0-1.
    void BackgroundRgb(float& r, float& g, float& b) const;
    // A line colour that shows on the background: dark on light ones, light on dark ones.
    std::array<float, 3> LineColour() const;
    // The colour of the number labels written over the frame: black, as on white paper, shown
    // on the background (ShownOn).
    RgbColour LabelColour() const;

    static std::vector<std::string> Keys();
    // Every integer setting, stored or not, in a fixed order.
    std::vector<int> Values() const;
};
