/*
 * Copies the 3D view's settings to and from a profile section, sets them by name from text, and
 * derives colours and class visibility from them. One table ties the integer keys to struct
 * members; loading, setting by name and listing all go through it. Saving follows a second list,
 * in its own order, and finds each member by looking its name up in the first table.
 */
#include "view3d/ViewSettings3d.h"

#include "draw/Contrast.h"

#include "foundations/Profile.h"

#include <cstdlib>
#include <utility>

namespace {
using Member = int ViewSettings3d::*;
// Pairs a key with a pointer to member, so one loop can serve any ViewSettings3d object through
// this->*member.
struct Key {
    const char* name;
    Member member;
};

// Every integer key in the order the view reads them.
const Key kReadOrder[] = {
    {"showPoints", &ViewSettings3d::showPoints},
    {"showTextures", &ViewSettings3d::showTextures},
    {"showAxis", &ViewSettings3d::showAxis},
    {"showRandomColors", &ViewSettings3d::showRandomColors},
    {"backgroundColor", &ViewSettings3d::backgroundColor},
    {"doubleBuffered", &ViewSettings3d::doubleBuffered},
    {"showSubObjectLocations", &ViewSettings3d::showSubObjectLocations},
    {"showCameras", &ViewSettings3d::showCameras},
    {"CurrentViewType", &ViewSettings3d::CurrentViewType},
    {"showPointNumbers", &ViewSettings3d::showPointNumbers},
    {"showObjects", &ViewSettings3d::showObjects},
    {"showSrbs", &ViewSettings3d::showSrbs},
    {"showRoads", &ViewSettings3d::showRoads},
    {"showGrass", &ViewSettings3d::showGrass},
    {"showWalls", &ViewSettings3d::showWalls},
    {"showCar", &ViewSettings3d::showCar},
    {"showHorizon", &ViewSettings3d::showHorizon},
    {"showCrowds", &ViewSettings3d::showCrowds},
    {"showClouds", &ViewSettings3d::showClouds},
    {"showTrees", &ViewSettings3d::showTrees},
    {"showBillboard", &ViewSettings3d::showBillboard},
    {"showBrakeMarks", &ViewSettings3d::showBrakeMarks},
    {"showVehicles", &ViewSettings3d::showVehicles},
    {"showInfield", &ViewSettings3d::showInfield},
    {"showGrandstand", &ViewSettings3d::showGrandstand},
    {"showPeople", &ViewSettings3d::showPeople},
    {"showFence", &ViewSettings3d::showFence},
    {"showCameraNumbers", &ViewSettings3d::showCameraNumbers},
    {"showPlanes", &ViewSettings3d::showPlanes},
    {"showTrk", &ViewSettings3d::showTrk},
    {"showRooms", &ViewSettings3d::showRooms},
    {"showSubObjects", &ViewSettings3d::showSubObjects},
    {"fullSceneWhileRotating", &ViewSettings3d::fullSceneWhileRotating},
    {"shadePolygons", &ViewSettings3d::shadePolygons},
    {"smoothTextures", &ViewSettings3d::smoothTextures},
};

// Save uses the result of FindKey without a null check, so a name added here must also stand in
// kReadOrder, spelled the same. Keys found only there, such as showRoads, are loaded but not
// written back.
const char* const kWriteOrder[] = {
    "showPoints",
    "showTextures",
    "showAxis",
    "CurrentViewType",
    "showPointNumbers",
    "showObjects",
    "showSrbs",
    "backgroundColor",
    "doubleBuffered",
    "showSubObjectLocations",
    "showCameraNumbers",
    "showCar",
    "showHorizon",
    "showCrowds",
    "showClouds",
    "showTrees",
    "showBillboard",
    "showBrakeMarks",
    "showVehicles",
    "showInfield",
    "showGrandstand",
    "showPeople",
    "showFence",
    "showCameras",
    "fullSceneWhileRotating",
    "shadePolygons",
    "smoothTextures",
};

// Compares by text from the top of the table. The result is null for names outside it, such as
// m_DrawDistance, which Set handles itself.
const Key* FindKey(const std::string& name) {
    for (const Key& k : kReadOrder)
        if (name == k.name)
            return &k;
    return nullptr;
}

bool ParseInt(const std::string& text, long& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // Base 0 takes decimal, hexadecimal and octal: "0x10" gives 16 and "010" gives 8.
    out = std::strtol(text.c_str(), &end, 0);
    // The number must run to the end of the text, so "12a" fails. By then `out` is already
    // written, so use it only on true.
    return *end == '\0';
}
} // namespace

void ViewSettings3d::Load(IProfile& profile) {
    for (const Key& k : kReadOrder) {
        this->*k.member = profile.GetProfileInt(kSection, k.name, this->*k.member);
        // The reset has to follow the read of this key; done before the loop, it would be
        // overwritten by the stored value.
        if (k.member == &ViewSettings3d::showSrbs) {
            showSrbs = 0;
            m_DrawDistance = -1;
        }
    }
    // Neither member is in the key table, so both are reset by hand. m_ContrastLines keeps
    // whatever value it had.
    m_Show3doParts = 1;
    m_PlaneSquareSize = 0.2f;
}

std::array<float, 3> ViewSettings3d::LineColour() const {
    float r, g, b;
    BackgroundRgb(r, g, b);
    if (Luminance(r, g, b) > 0.5f)
        return {0.55f, 0.0f, 0.55f};
    return {1.0f, 0.6f, 1.0f};
}

RgbColour ViewSettings3d::LabelColour() const {
    const RgbColour background{backgroundColor & 0xFF, (backgroundColor >> 8) & 0xFF,
                               (backgroundColor >> 16) & 0xFF};
    return ShownOn({0, 0, 0}, background);
}

void ViewSettings3d::Save(IProfile& profile) const {
    for (const char* name : kWriteOrder)
        profile.WriteProfileInt(kSection, name, this->*FindKey(name)->member);
}

bool ViewSettings3d::Set(const std::string& key, const std::string& value) {
    // The one float setting is parsed before ParseInt, which would stop at the point in "0.2" and
    // refuse it. The old value stays if the text is bad.
    if (key == "m_PlaneSquareSize") {
        char* end = nullptr;
        float f = std::strtof(value.c_str(), &end);
        if (value.empty() || *end != '\0')
            return false;
        m_PlaneSquareSize = f;
        return true;
    }
    long v = 0;
    if (!ParseInt(value, v))
        return false;
    int* target = nullptr;
    if (key == "m_DrawDistance")
        target = &m_DrawDistance;
    else if (key == "m_Show3doParts")
        target = &m_Show3doParts;
    else if (const Key* k = FindKey(key))
        target = &(this->*k->member);
    if (!target)
        return false;
    *target = static_cast<int>(v);
    return true;
}

// Classes without a case are shown whatever the settings, so class 20, which the demo track gives
// its sky, stays visible with showHorizon off.
bool ViewSettings3d::IsClassVisible(int c) const {
    switch (c) {
    case 0:
        return showRoads != 0;
    case 1:
        return showGrass != 0;
    case 2:
        return showWalls != 0;
    case 3:
        return showSubObjects != 0;
    case 4:
        return showCar != 0;
    case 5:
        return showHorizon != 0;
    case 6:
        return showCrowds != 0;
    case 7:
        return showClouds != 0;
    case 8:
        return showTrees != 0;
    case 9:
        return showBillboard != 0;
    case 10:
        return showBrakeMarks != 0;
    case 11:
        return showVehicles != 0;
    case 12:
        return showInfield != 0;
    case 15:
        return showPeople != 0;
    case 30:
        return showFence != 0;
    default:
        return true;
    }
}

// Unpacks red from the lowest byte, so 0x0000FF gives (1, 0, 0).
void ViewSettings3d::BackgroundRgb(float& r, float& g, float& b) const {
    r = static_cast<float>(backgroundColor & 0xFF) / 255.0f;
    g = static_cast<float>((backgroundColor >> 8) & 0xFF) / 255.0f;
    b = static_cast<float>((backgroundColor >> 16) & 0xFF) / 255.0f;
}

// The table's keys come first, as in Values, but the names after them differ in order and content,
// so pair the two lists by index only within the table.
std::vector<std::string> ViewSettings3d::Keys() {
    std::vector<std::string> keys;
    for (const Key& k : kReadOrder)
        keys.push_back(k.name);
    keys.push_back("m_DrawDistance");
    keys.push_back("m_PlaneSquareSize");
    keys.push_back("m_Show3doParts");
    return keys;
}

// m_PlaneSquareSize is a float and is left out, so comparing two of these lists does not reveal a
// change to it.
std::vector<int> ViewSettings3d::Values() const {
    std::vector<int> values;
    for (const Key& k : kReadOrder)
        values.push_back(this->*k.member);
    values.push_back(m_Show3doParts);
    values.push_back(m_DrawDistance);
    values.push_back(m_ContrastLines);
    return values;
}
