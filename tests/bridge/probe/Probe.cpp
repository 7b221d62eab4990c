// What the Blender checks ask of Stradel, over the project's own reader and offscreen renderer:
//   probe dump FILE.3do                 the model as JSON: handles and what holds them, every
//                                       polygon's corners in world space with u/v, its texture
//   probe render FILE.3do OUT.png SIZE SCALE M00..M33
//                                       the node tree drawn filled, orthographic, from a camera
//                                       whose world matrix (rows) is given, SCALE units across
//   probe iou BLENDER.png STRADEL.png   the intersection over union of the two silhouettes
//   probe mip FILE.mip PICTURE.png      the largest channel difference between the mip as the
//                                       reader decodes it and the picture
#include "bridge/Picture.h"
#include "draw/ViewCamera.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "model3do/Tables.h"
#include "render/GlDevice3D.h"
#include "render/OffscreenGl.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <GL/gl.h>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
using Mat = std::array<double, 16>; // row-major 4 x 4

Mat Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// For column vectors: the product moves a point by b first and by a second. The result has to
// start at zero because the loop adds into it.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    return r;
}

// Axis 0, 1 or 2 is x, y or z. Taking the other two in cyclic order gives the right-handed sign
// for all three: about z, i is x and j is y, so 90 degrees takes (1, 0, 0) to (0, 1, 0); about y,
// i is z and j is x, which puts the minus sign in the bottom row.
Mat Rotation(double degrees, int axis) {
    const double t = degrees * 3.14159265358979323846 / 180.0, c = std::cos(t), s = std::sin(t);
    Mat m = Identity();
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[i * 4 + i] = c;
    m[i * 4 + j] = -s;
    m[j * 4 + i] = s;
    m[j * 4 + j] = c;
    return m;
}

// As the 3D view places a transform node's content: translate, then about x by b, y by c,
// z by a.
Mat TransformOf(const NodeD& n) {
    // The shift sits in the last column, at 3, 7 and 11 of the row-major array. As the rightmost
    // factor acts first, a point is turned about z, then y, then x, and shifted last.
    Mat t = Identity();
    t[3] = n.m_X;
    t[7] = n.m_Y;
    t[11] = n.m_Z;
    return Multiply(Multiply(Multiply(t, Rotation(n.m_B, 0)), Rotation(n.m_C, 1)),
                    Rotation(n.m_A, 2));
}

// Writes the polygons as JSON while going down the tree. The matrix and the texture's string
// offset travel as arguments, so what one branch sets does not reach its siblings; "first" is
// shared by the whole walk, as the commas run across branches.
struct Walk {
    C3do& file;
    std::ostream& out;
    bool first = true;

    // Keeps no record of visited nodes, unlike Collect: a node held by two parents is written once
    // under each, with that parent's matrix and texture.
    void Node_(Node* node, const Mat& m, std::int32_t texture) {
        if (!node)
            return;
        Mat here = m;
        if (auto* d = dynamic_cast<NodeD*>(node))
            here = Multiply(m, TransformOf(*d));
        // Replaces the inherited texture for this node and all below it, so the nearest selection
        // above a polygon decides.
        if (auto* s = dynamic_cast<NodeSelection5*>(node))
            texture = s->m_StringOffset;
        if (auto* p = dynamic_cast<NodePolygon*>(node))
            Polygon(*p, here, texture);
        for (::Node* child : node->m_Children)
            Node_(child, here, texture);
    }

    // A texture name is written only for a textured polygon with a selection above it. A flat
    // polygon gets null even inside a texture group, and a textured one without a selection gets
    // null but keeps its u/v.
    void Polygon(NodePolygon& p, const Mat& m, std::int32_t texture) {
        const bool textured = dynamic_cast<NodePolygonTexture81f*>(&p) != nullptr;
        out << (first ? "" : ",") << "\n  {\"texture\": ";
        first = false;
        if (textured && texture >= 0)
            out << "\"" << file.GetStringAt(texture) << "\"";
        else
            out << "null";
        out << ", \"colour\": " << p.m_Colour << ", \"corners\": [";
        for (std::int32_t k = 0; k < p.m_VertexCount; ++k) {
            // The polygon holds indices into the file's shared point list, not coordinates.
            const Point3D& pt = *file.m_Points[static_cast<std::size_t>(p.Vertices()[k])];
            const double v[3] = {pt.m_X, pt.m_Y, pt.m_Z};
            // The bottom row is left out since shifts and turns keep it at 0 0 0 1. With a shift
            // of 5 in m[3], a corner at x 1 comes out at 6.
            double w[3];
            for (int i = 0; i < 3; ++i)
                w[i] = m[i * 4] * v[0] + m[i * 4 + 1] * v[1] + m[i * 4 + 2] * v[2] + m[i * 4 + 3];
            char text[200];
            // Leaves the corner's brace open so that u/v can follow. A %.7g number takes at most
            // 14 characters, so the buffer has ample room for three.
            std::snprintf(text, sizeof text, "%s{\"p\": [%.7g, %.7g, %.7g]", k ? ", " : "", w[0],
                          w[1], w[2]);
            out << text;
            if (textured) {
                std::snprintf(text, sizeof text, ", \"uv\": [%.7g, %.7g]", p.U()[k], p.V()[k]);
                out << text;
            }
            out << "}";
        }
        out << "]}";
    }
};

// Gathers the node and all it reaches. A failed insert means it was met before, so shared branches
// are walked once.
void Collect(Node* node, std::set<Node*>& seen) {
    if (!node || !seen.insert(node).second)
        return;
    for (Node* child : node->m_Children)
        Collect(child, seen);
}

// A file that reads but has no root counts as a failure, as dump and render both start from the
// root. The message goes to standard error to keep it out of the JSON.
bool Load(C3do& file, const std::string& path) {
    file.m_Name = path;
    file.m_Loaded = file.LoadFromPath(path);
    if (!file.m_Loaded || !file.m_Root) {
        std::cerr << "probe: cannot read " << path << std::endl;
        return false;
    }
    return true;
}

int Dump(const std::string& path) {
    C3do file;
    if (!Load(file, path))
        return 1;
    std::cout << "{\"handles\": [";
    // One set per handle, holding the nodes at and below its root. The loops below use one index
    // for m_Handles and m_HandleRoots, so the two lists have to run in step.
    std::vector<std::set<Node*>> below(file.m_HandleRoots.size());
    for (std::size_t i = 0; i < below.size(); ++i)
        Collect(file.m_HandleRoots[i], below[i]);
    for (std::size_t i = 0; i < file.m_Handles.size(); ++i) {
        std::cout << (i ? "," : "") << "\n  {\"name\": \""
                  << file.GetStringAt(file.m_Handles[i]->StringOffset()) << "\", \"inside\": [";
        bool first = true;
        // Handle i is inside j when j's set holds i's root. Each set holds its own root, hence j
        // != i; two handles on one node each list the other.
        for (std::size_t j = 0; j < below.size(); ++j)
            if (j != i && file.m_HandleRoots[i] && below[j].count(file.m_HandleRoots[i])) {
                std::cout << (first ? "" : ", ") << "\""
                          << file.GetStringAt(file.m_Handles[j]->StringOffset()) << "\"";
                first = false;
            }
        std::cout << "]}";
    }
    std::cout << "],\n \"points\": " << file.m_Points.size() << ",\n \"polygons\": [";
    Walk walk{file, std::cout};
    walk.Node_(file.m_Root, Identity(), -1);
    std::cout << "]}\n";
    return 0;
}

int Render(int argc, char** argv) {
    // The program, the command, two files, the size and the scale make 6, and the matrix adds 16.
    if (argc != 6 + 16)
        return 2;
    C3do file;
    if (!Load(file, argv[2]))
        return 1;
    const int size = std::atoi(argv[4]);
    const double scale = std::atof(argv[5]);
    Mat camera{};
    for (int i = 0; i < 16; ++i)
        camera[static_cast<std::size_t>(i)] = std::atof(argv[6 + i]);
    // The inverse of a rigid camera: the rotation transposed, the position turned back.
    Mat view = Identity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            view[i * 4 + j] = camera[j * 4 + i];
        // Minus the dot product of the camera's axis i with its position. An unturned camera at z
        // 10 gives -10 for z, which puts the origin 10 units in front of it. This holds only while
        // the axes are of unit length and square to each other.
        view[i * 4 + 3] = -(camera[3] * camera[i] + camera[7] * camera[4 + i] +
                            camera[11] * camera[8 + i]);
    }
    // The context has to exist before the first GL call and stay alive until the image is read.
    OffscreenGl gl;
    if (!gl.Create(size, size)) {
        std::cerr << "probe: " << gl.Error() << std::endl;
        return 1;
    }
    GlResize(size, size);
    // Red and blue full with no green is the 0xFF00FF that Iou takes for background; the two have
    // to be changed together.
    GlBeginFrame(1, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A scale of 10 shows -5 to 5 both ways. glOrtho multiplies the current matrix, hence the
    // identity loaded first. What lies nearer than 0.1 or farther than 1000 is cut off.
    glOrtho(-scale / 2, scale / 2, -scale / 2, scale / 2, 0.1, 1000);
    glMatrixMode(GL_MODELVIEW);
    double columns[16];
    // OpenGL expects columns one after another, so the matrix is transposed: the x shift in
    // view[3] goes to columns[12].
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            columns[j * 4 + i] = view[static_cast<std::size_t>(i * 4 + j)];
    glLoadMatrixd(columns);
    GlDevice3D device(size, size);
    ViewSettings3d settings;
    settings.CurrentViewType = 1;
    ViewCamera viewCamera;
    SceneCaches caches;
    SceneContext ctx{device, settings, viewCamera, caches};
    DrawNode(ctx, file.m_Root, &file, -1);
    glFinish();
    QImage image = gl.ReadImage();
    return image.save(argv[3]) ? 0 : 1;
}

// Prints a ratio from 0 to 1: 90 pixels in both silhouettes and 100 in either give 0.9000. Two
// empty pictures give 0 instead of a division by zero.
int Iou(const std::string& blender, const std::string& stradel) {
    QImage a(QString::fromStdString(blender)), b(QString::fromStdString(stradel));
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::cerr << "probe: the pictures cannot be compared" << std::endl;
        return 1;
    }
    a = a.convertToFormat(QImage::Format_ARGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    long both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // The first picture marks its background by alpha, the second by colour. The mask
            // drops the alpha byte, so colour alone is compared.
            const bool inA = qAlpha(a.pixel(x, y)) > 127;
            const bool inB = (b.pixel(x, y) & 0xFFFFFF) != 0xFF00FF;
            both += inA && inB;
            either += inA || inB;
        }
    std::printf("%.4f\n", either ? static_cast<double>(both) / either : 0.0);
    return 0;
}

int Mip(const std::string& mipPath, const std::string& picturePath) {
    CMip mip;
    std::string error;
    auto picture = ReadPicture(picturePath, error);
    if (!mip.LoadFromPath(mipPath) || mip.m_Image.IsEmpty() || !picture) {
        std::cerr << "probe: cannot read " << mipPath << " or " << picturePath << std::endl;
        return 1;
    }
    const std::vector<std::uint8_t> rgb = mip.m_Image.TopDownRgb();
    // A difference in size is a result, not an error: it prints the mip's size and returns 0, so a
    // caller has to read the output and not just the status.
    if (mip.m_Image.Width() != picture->width || mip.m_Image.Height() != picture->height) {
        std::printf("size %d x %d\n", mip.m_Image.Width(), mip.m_Image.Height());
        return 0;
    }
    int worst = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(rgb[(static_cast<std::size_t>(y) *
                                                          picture->width + x) * 3 + c] -
                                                 picture->At(x, y)[c]));
    std::printf("%d\n", worst);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3)
        return Dump(argv[2]);
    // Passed on whatever the count, since Render checks it. The other commands fall through to the
    // usage line when theirs is wrong.
    if (command == "render")
        return Render(argc, argv);
    if (command == "iou" && argc == 4)
        return Iou(argv[2], argv[3]);
    if (command == "mip" && argc == 4)
        return Mip(argv[2], argv[3]);
    std::cerr << "usage: probe dump|render|iou|mip ..." << std::endl;
    return 2;
}
