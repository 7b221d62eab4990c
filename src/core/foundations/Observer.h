#pragma once

#include "foundations/ObjectRoot.h"
#include "foundations/TreePanel.h"

#include <cstdint>

// Kind codes of the model classes; the tree panel and the archive group objects by them.
enum Kind : std::int32_t {
    KIND_UNKNOWN = 0,
    KIND_IMAGE = 1,
    KIND_SECTION = 3,
    KIND_MIP = 4,
    KIND_SRB = 5,
    KIND_3DO = 6,
    KIND_CAM = 7,
    KIND_TRK = 8,
    KIND_PBF = 9,
    KIND_POINT3D = 10,
    KIND_WALL_SECTION = 11,
    KIND_TRACK_SECTION = 12,
    KIND_ALTITUDE_SECTION = 13,
    KIND_INI = 14,
    KIND_LP = 15,
    KIND_WAV = 16,
    KIND_SETUP = 17,
    KIND_NODE = 18,
    KIND_DATA_VALUE = 19,
    KIND_PLANES = 20,
    KIND_HANDLES = 21,
    KIND_NORMALS = 22,
    KIND_NODE_REPOSITORY = 23,
    KIND_MI4 = 24,
    KIND_PCX = 25,
};

// Root of every model object that can appear in the tree panel.
class Observer : public ObjectRoot {
public:
    explicit Observer(std::int32_t kind) : m_Kind(kind) {}

    // Opens whatever view or editor suits the object.
    virtual void Explore();
    // Replaces the placeholder under `parent` by the real children.
    virtual void ExpandSubTree(ITreePanel& panel, TreeItem parent);
    virtual void OnSelect() {}

    // Last, so that a derived class's first 4-byte field fills the word. (The "subTree"
    // placeholder's item is kept by the kinds that need it: a million nodes and points do not.)
    std::int32_t m_Kind;
};
