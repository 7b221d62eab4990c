#pragma once

#include "draw/Device3D.h"
#include "draw/SceneRecording.h"

#include <vector>

// Draws a scene recording on the current OpenGL context with client-side arrays. Texture
// objects are made the first time a recording is drawn and kept until it is recorded anew.
class GlReplay {
public:
    GlReplay() = default;
    ~GlReplay();
    GlReplay(const GlReplay&) = delete;
    GlReplay& operator=(const GlReplay&) = delete;

    // Call after the recording changed (and with the context current).
    void Reset();
    void Draw(const SceneRecording& recording);
    // How textures show; a change makes the textures again at the next Draw.
    void SetStyle(const TextureStyle& style);

private:
    std::vector<unsigned> m_Textures;
    std::vector<bool> m_CutOut; // per texture: has see-through texels
    TextureStyle m_Style;
};
