/*
 * Turns device calls into the arrays and command list of a SceneRecording. Vertices gather in
 * m_Pending between Begin and End; End expands them into an index order, and Emit copies them out
 * under a Draw command. Matrix calls become commands at once, while texture and point size changes
 * wait in m_Wanted until Sync finds that a draw needs them. Finish writes whatever is still
 * waiting after the last draw.
 */
#include "draw/SceneRecording.h"

// Empties the arrays and puts the final colour back to white. The textures are borrowed pointers,
// so clearing them releases no pixels.
void SceneRecording::Clear() {
    m_Positions.clear();
    m_Colours.clear();
    m_TexCoords.clear();
    m_Commands.clear();
    m_Textures.clear();
    m_FinalColour[0] = m_FinalColour[1] = m_FinalColour[2] = 1;
    m_ColourSet = false;
    m_ColourCalls = 0;
}

// Holds a reference, so the recording must outlive the recorder: the destructor runs Finish, which
// can still append commands.
SceneRecorder::SceneRecorder(SceneRecording& out) : m_Out(out) {
    m_Out.Clear();
}

void SceneRecorder::Begin(Primitive primitive) {
    m_Primitive = primitive;
    m_InPrimitive = true;
    m_Pending.clear();
}

void SceneRecorder::Vertex(double x, double y, double z) {
    // A vertex outside Begin and End is dropped. The others take the colour and texture coordinate
    // current at this moment, so those must be set before the vertex.
    if (m_InPrimitive)
        m_Pending.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                             m_R, m_G, m_B, m_U, m_V});
}

void SceneRecorder::Colour(float r, float g, float b) {
    m_R = r;
    m_G = g;
    m_B = b;
    m_Out.m_FinalColour[0] = r;
    m_Out.m_FinalColour[1] = g;
    m_Out.m_FinalColour[2] = b;
    m_Out.m_ColourSet = true;
    ++m_Out.m_ColourCalls;
}

void SceneRecorder::Finish() {
    // Points is the one mode in which Sync also writes the point size, so passing it flushes all
    // three states.
    Sync(SceneRecording::Mode::Points);
}

void SceneRecorder::TexCoord(float u, float v) {
    m_U = u;
    m_V = v;
}

void SceneRecorder::End() {
    if (!m_InPrimitive)
        return;
    m_InPrimitive = false;
    const int n = static_cast<int>(m_Pending.size());
    const V* vs = m_Pending.data();
    std::vector<int> order;
    switch (m_Primitive) {
    case Primitive::Points:
        for (int i = 0; i < n; ++i)
            order.push_back(i);
        Emit(SceneRecording::Mode::Points, vs, order.data(), n);
        break;
    case Primitive::Lines:
        // Pairs up the vertices; an odd last one is dropped, so 5 vertices give 0-1 and 2-3.
        for (int i = 0; i + 1 < n; i += 2) {
            order.push_back(i);
            order.push_back(i + 1);
        }
        Emit(SceneRecording::Mode::Lines, vs, order.data(), static_cast<int>(order.size()));
        break;
    case Primitive::LineLoop:
        if (n < 2)
            break;
        for (int i = 0; i < n; ++i) {
            order.push_back(i);
            // The remainder closes the loop: 4 vertices give 0-1, 1-2, 2-3, 3-0.
            order.push_back((i + 1) % n);
        }
        Emit(SceneRecording::Mode::Lines, vs, order.data(), static_cast<int>(order.size()));
        break;
    case Primitive::Polygon:
        // The same split into triangles the fixed-function pipeline makes of a polygon.
        for (int i = 1; i + 1 < n; ++i) {
            // Five vertices give 1-2-0, 2-3-0 and 3-4-0, which keeps the polygon's winding; fewer
            // than three give nothing.
            order.push_back(i);
            order.push_back(i + 1);
            order.push_back(0);
        }
        Emit(SceneRecording::Mode::Triangles, vs, order.data(), static_cast<int>(order.size()));
        break;
    }
}

void SceneRecorder::Emit(SceneRecording::Mode mode, const V* vs, const int* order, int n) {
    // Leaves before Sync, so an empty primitive writes no state changes.
    if (n == 0)
        return;
    // Must run before the last command is examined: a state change written here ends the current
    // run, and the vertices then need a new Draw.
    Sync(mode);
    auto& cmds = m_Out.m_Commands;
    if (cmds.empty() || cmds.back().kind != SceneRecording::Kind::Draw ||
        cmds.back().mode != mode) {
        SceneRecording::Command c;
        c.kind = SceneRecording::Kind::Draw;
        c.mode = mode;
        c.first = m_Out.VertexCount();
        cmds.push_back(c);
    }
    for (int i = 0; i < n; ++i) {
        const V& v = vs[order[i]];
        m_Out.m_Positions.insert(m_Out.m_Positions.end(), {v.x, v.y, v.z});
        m_Out.m_Colours.insert(m_Out.m_Colours.end(),
                               {ColourByte(v.r), ColourByte(v.g), ColourByte(v.b)});
        m_Out.m_TexCoords.insert(m_Out.m_TexCoords.end(), {v.u, v.v});
    }
    // Counts expanded vertices, so a four-cornered polygon adds 6. Draw ranges stay contiguous
    // because vertices are appended nowhere else.
    cmds.back().count += n;
}

void SceneRecorder::State(SceneRecording::Kind kind, double a, double b, double c, double d) {
    SceneRecording::Command cmd;
    cmd.kind = kind;
    cmd.args[0] = a;
    cmd.args[1] = b;
    cmd.args[2] = c;
    cmd.args[3] = d;
    m_Out.m_Commands.push_back(cmd);
}

// Writes only the differences between wanted and emitted state. Texturing switched off and on
// again between two polygons leaves no difference, so both can share a draw.
void SceneRecorder::Sync(SceneRecording::Mode mode) {
    if (m_Wanted.texture != m_Emitted.texture) {
        SceneRecording::Command cmd;
        cmd.kind = SceneRecording::Kind::BindTexture;
        cmd.texture = m_Wanted.texture;
        m_Out.m_Commands.push_back(cmd);
        m_Emitted.texture = m_Wanted.texture;
    }
    if (m_Wanted.textureOn != m_Emitted.textureOn) {
        State(m_Wanted.textureOn ? SceneRecording::Kind::EnableTexture
                                 : SceneRecording::Kind::DisableTexture);
        m_Emitted.textureOn = m_Wanted.textureOn;
    }
    if (mode == SceneRecording::Mode::Points && m_Wanted.pointSize != m_Emitted.pointSize) {
        State(SceneRecording::Kind::PointSize, m_Wanted.pointSize);
        m_Emitted.pointSize = m_Wanted.pointSize;
    }
}

void SceneRecorder::Translate(double x, double y, double z) {
    State(SceneRecording::Kind::Translate, x, y, z);
}

void SceneRecorder::Rotate(float degrees, float x, float y, float z) {
    State(SceneRecording::Kind::Rotate, degrees, x, y, z);
}

void SceneRecorder::Scale(float x, float y, float z) {
    State(SceneRecording::Kind::Scale, x, y, z);
}

// Blocks are told apart by address, not content, and only the pointer is kept, so the pixels must
// stay in place while the recording is used. Uploading also switches texturing on.
void SceneRecorder::UploadTexture(const TextureRgb& pixels) {
    int index = -1;
    for (std::size_t i = 0; i < m_Out.m_Textures.size() && index < 0; ++i)
        if (m_Out.m_Textures[i] == &pixels)
            index = static_cast<int>(i);
    if (index < 0) {
        index = static_cast<int>(m_Out.m_Textures.size());
        m_Out.m_Textures.push_back(&pixels);
    }
    m_Wanted.texture = index;
    m_Wanted.textureOn = true;
}
