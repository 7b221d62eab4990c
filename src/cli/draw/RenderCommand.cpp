/*
 * Draws one 3do model, taken from its own file, an archive member or a track, into a PNG through
 * an offscreen OpenGL context. The callback collects the settings and the camera in local objects
 * first, then opens the document, and creates the GL context only once there is a model to draw.
 * SceneView3d receives both just before it renders. Each failure sets ctx.status and ends the
 * callback.
 */
#include "Commands.h"
#include "Documents.h"
#include "DrawingCommands.h"
#include "draw/DrawCommon.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "render/OffscreenGl.h"
#include "render/SceneView3d.h"
#include "view3d/SceneDraw.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <cstdio>

namespace {
// The extra %c catches trailing text: "-70,0,140" converts 3 items and passes, "-70,0,140x"
// converts 4 and "-70,0" only 2, so both fail. The camera is touched only on success.
bool ParseRotation(const std::string& text, ViewCamera& cam) {
    double x, y, z;
    char tail;
    if (std::sscanf(text.c_str(), "%lf,%lf,%lf%c", &x, &y, &z, &tail) != 3)
        return false;
    cam.m_RotX = x;
    cam.m_RotY = y;
    cam.m_RotZ = z;
    return true;
}

// The position in the list is the view type, so "textured" gives 2 and the order must not change.
// The IsMember check on --mode keeps -1 from reaching the settings.
int ModeOf(const std::string& mode) {
    const char* names[] = {"wireframe", "filled", "textured", "outlined"};
    for (int i = 0; i < 4; ++i)
        if (mode == names[i])
            return i;
    return -1;
}
} // namespace

void RegisterRenderCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file, output, size = "1024x768", mode, rot;
        double distance = 0;
        int drawDistance = -1;
        bool haveDrawDistance = false;
        bool immediate = false;
        std::vector<std::string> sets;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("render", DrawingCommandDescription("render"));
    cmd->add_option("FILE", opts->file, "A .3do, ARCHIVE:MEMBER.3do or a track")->required();
    cmd->add_option("-o,--output", opts->output, "The PNG file to write")->required();
    cmd->add_option("--size", opts->size, "WxH (default 1024x768)");
    cmd->add_option("--mode", opts->mode, "wireframe, filled, textured or outlined")
        ->check(CLI::IsMember({"wireframe", "filled", "textured", "outlined"}));
    cmd->add_option("--rot", opts->rot, "X,Y,Z rotations in degrees (default -70,0,140)");
    cmd->add_option("--distance", opts->distance, "Camera distance (default: fitted)");
    // A function option, because negative values have a meaning here: haveDrawDistance tells a
    // given -1 from an option left out.
    cmd->add_option_function<int>(
        "--draw-distance",
        [opts](int d) {
            opts->drawDistance = d;
            opts->haveDrawDistance = true;
        },
        "Draw distance of distance switches (-1 last, -2 all)");
    cmd->add_option("--set", opts->sets,
                    "KEY=VALUE of a display setting (the 3D view's profile keys): " +
                        KeyList(ViewSettings3d::Keys()));
    cmd->add_flag("--immediate", opts->immediate,
                  "Draw through the immediate-mode walk instead of the recorded arrays");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        int width = 0, height = 0;
        ViewCamera camera;
        // An empty --rot keeps the camera's initial rotation, and a distance of 0 passes because
        // it stands for the fitted one.
        if (!ParseSize(opts->size, width, height) ||
            (!opts->rot.empty() && !ParseRotation(opts->rot, camera)) || opts->distance < 0) {
            LogErr() << "Bad --size, --rot or --distance" << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        // Applied from weakest to strongest: profile defaults, then --mode and --draw-distance,
        // then --set, which wins when it names the same setting.
        ViewSettings3d settings;
        MemoryProfile defaults;
        settings.Load(defaults);
        if (!opts->mode.empty())
            settings.CurrentViewType = ModeOf(opts->mode);
        if (opts->haveDrawDistance)
            settings.m_DrawDistance = opts->drawDistance;
        if (!ApplySettings(opts->sets, ViewSettings3d::Keys(), [&](const std::string& k, const std::string& v) {
                return settings.Set(k, v);
            })) {
            ctx.status = kExitUsage;
            return;
        }
        CliDocument doc;
        FileTarget target = ParseTarget(opts->file);
        if (!doc.Open(target)) {
            ctx.status = kExitFailed;
            return;
        }
        // The opened file is used if it is itself a 3do; otherwise the track's main 3do is tried.
        // A failed cast gives null, so other kinds of file end in the message below.
        C3do* file = dynamic_cast<C3do*>(doc.File());
        if (!file && doc.Track())
            file = dynamic_cast<C3do*>(doc.Track()->m_Main3do);
        if (!file) {
            LogErr() << "No 3do to draw in " << opts->file << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        camera.Resize(width, height);
        camera.m_Distance = opts->distance > 0 ? opts->distance : FitViewDistance(*file);
        // Declared before the view, so the view is destroyed while the context still exists.
        OffscreenGl gl;
        if (!gl.Create(width, height)) {
            LogErr() << gl.Error() << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        SceneView3d view(file);
        view.m_Settings = settings;
        view.m_Camera = camera;
        view.m_FastPath = !opts->immediate;
        ctx.status = WritePicture(view.Render(gl), opts->output);
    });
}
