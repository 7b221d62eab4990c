#pragma once

#include "draw/Device3D.h"

#include <cstdint>
#include <vector>

// One walk of the scene captured as client-side arrays plus the state changes between runs
// of vertices, so that a frame replays it with a handful of array draws. Polygons become
// triangle fans and line loops separate lines; consecutive primitives of the same kind with
// no state change between them share one draw.
struct SceneRecording {
    enum class Mode : std::uint8_t { Triangles, Lines, Points };
    enum class Kind : std::uint8_t {
        Draw,
        Push,
        Pop,
        Translate,
        Rotate,
        Scale,
        PointSize,
        EnableTexture,
        DisableTexture,
        BindTexture, // makes m_Textures[texture] the current texture
    };
    struct Command {
        Kind kind = Kind::Draw;
        Mode mode = Mode::Triangles;
        std::int32_t first = 0;
        std::int32_t count = 0;
        std::int32_t texture = -1;
        double args[4] = {0, 0, 0, 0};
    };

    std::vector<float> m_Positions;      // xyz per vertex
    std::vector<std::uint8_t> m_Colours; // rgb per vertex, as the frame buffer holds it
    std::vector<float> m_TexCoords;      // uv per vertex
    std::vector<Command> m_Commands;
    std::vector<const TextureRgb*> m_Textures; // distinct pixel blocks, in first-use order
    // The current colour the walk left behind, for whatever is drawn after the replay.
    float m_FinalColour[3] = {1, 1, 1};
    bool m_ColourSet = false;
    // Colours set so far: tells a patch whether a polygon's colour was the walk's last.
    std::int64_t m_ColourCalls = 0;

    std::int32_t VertexCount() const { return static_cast<std::int32_t>(m_Positions.size() / 3); }
    void Clear();
};

// The device the fast path walks the scene with. Projection and labels are not recordable:
// the walk never asks for them (labels come after the frame), so Project returns none.
class SceneRecorder : public IDevice3D {
public:
    explicit SceneRecorder(SceneRecording& out);
    ~SceneRecorder() override { Finish(); }
    // Emits the state changes still pending, so that the replay ends in the walk's state.
    void Finish();

    void Begin(Primitive primitive) override;
    void End() override;
    void Vertex(double x, double y, double z) override;
    void Colour(float r, float g, float b) override;
    void TexCoord(float u, float v) override;
    void PushMatrix() override { State(SceneRecording::Kind::Push); }
    void PopMatrix() override { State(SceneRecording::Kind::Pop); }
    void Translate(double x, double y, double z) override;
    void Rotate(float degrees, float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void PointSize(float size) override { m_Wanted.pointSize = size; }
    void EnableTexture() override { m_Wanted.textureOn = true; }
    void DisableTexture() override { m_Wanted.textureOn = false; }
    void UploadTexture(const TextureRgb& pixels) override;
    std::optional<WindowPoint> Project(double, double, double) override { return std::nullopt; }
    std::array<int, 2> WindowSize() const override { return {0, 0}; }
    void Label(int, int, const std::string&) override {}

private:
    struct V {
        float x, y, z, r, g, b, u, v;
    };
    void State(SceneRecording::Kind kind, double a = 0, double b = 0, double c = 0, double d = 0);
    void Emit(SceneRecording::Mode mode, const V* vs, const int* order, int n);
    // State changes are kept until a draw needs them, so that switches that cancel out
    // (texturing off after one polygon, on again for the next) do not split the arrays.
    void Sync(SceneRecording::Mode mode);

    struct DeviceState {
        bool textureOn = false;
        int texture = -1;
        float pointSize = 1;
    };
    DeviceState m_Wanted;
    DeviceState m_Emitted;

    SceneRecording& m_Out;
    std::vector<V> m_Pending;
    Primitive m_Primitive = Primitive::Points;
    bool m_InPrimitive = false;
    float m_R = 1, m_G = 1, m_B = 1, m_U = 0, m_V = 0;
};
