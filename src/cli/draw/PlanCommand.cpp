/*
 * Draws a track from above into a PNG file. Registration only declares the options; the callback
 * checks them, opens the track, gathers its main members in a PlanModel and lets PlanView paint
 * that into a QImage. The option checks come before the document is opened, so a usage mistake
 * costs no loading. Success or failure leaves the callback only through ctx.status.
 */
#include "Commands.h"
#include "Documents.h"
#include "DrawingCommands.h"
#include "draw/DrawCommon.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "cameras/Cam.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "render/ImageFile.h"
#include "render/QtCanvas2D.h"
#include "drawing/PlanView.h"
#include "track/Trk.h"
#include "drawing/PlanDraw.h"

#include <QPainter>

void RegisterPlanCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file, output, size = "1024x768";
        double scale = 0;
        std::vector<std::string> sets;
    };
    // Held by shared_ptr because the callback runs during parsing, after this function has
    // returned.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("plan", DrawingCommandDescription("plan"));
    cmd->add_option("TRACK", opts->file, "A track archive, project or .trk")->required();
    cmd->add_option("-o,--output", opts->output, "The PNG file to write")->required();
    cmd->add_option("--size", opts->size, "WxH (default 1024x768)");
    cmd->add_option("--scale", opts->scale, "Pixels per metre (default 0.2)");
    cmd->add_option("--set", opts->sets,
                    "KEY=VALUE of the 2D view's switches: " + KeyList(PlanViewSettings::Keys()));
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        int width = 0, height = 0;
        if (!ParseSize(opts->size, width, height) || opts->scale < 0) {
            LogErr() << "Bad --size or --scale" << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        PlanView view;
        MemoryProfile defaults;
        // Loaded before the --set values are applied, so that those have the last word.
        view.m_Settings.Load(defaults);
        if (!ApplySettings(opts->sets, PlanViewSettings::Keys(), [&](const std::string& k, const std::string& v) {
                return view.m_Settings.Set(k, v);
            })) {
            ctx.status = kExitUsage;
            return;
        }
        FileTarget target = ParseTarget(opts->file);
        // A target that names a member inside an archive is refused too, since the plan needs a
        // whole track.
        if (DocumentKindOf(target.path) != DocumentKind::Track || !target.member.empty()) {
            LogErr() << "Not a track: " << opts->file << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        CliDocument doc;
        if (!doc.Open(target) || !doc.Track()) {
            ctx.status = kExitFailed;
            return;
        }
        CDatDocument& track = *doc.Track();
        auto* main3do = dynamic_cast<C3do*>(track.m_Main3do);
        PlanModel model;
        model.trk = dynamic_cast<CTrk*>(track.m_MainTrk);
        model.cam = dynamic_cast<CCam*>(track.m_MainCam);
        // Zero, the value without --scale, keeps the painter's own scale. At 0.2 pixels per metre
        // a picture 1024 wide spans 5120 m.
        if (opts->scale > 0)
            view.m_Painter.m_Scale = opts->scale;
        // Without a main 3do the model still carries the trk and cam, but no draw functions.
        if (main3do) {
            model.hasMain3do = true;
            model.hasPoints = !main3do->m_Points.empty();
            if (model.hasPoints) {
                model.firstX = main3do->m_Points[0]->m_X;
                model.firstY = main3do->m_Points[0]->m_Y;
                view.FitToExtents(ComputePlanExtents(main3do->m_Points), false);
            }
            // Both lambdas borrow main3do from the open document, so doc must outlive the Paint
            // call.
            model.drawNodes = [main3do](Painter2D& p, bool showObjects) {
                if (main3do->m_TopNode)
                    DrawPlan(main3do->m_TopNode, *main3do, p, showObjects);
            };
            model.drawPoints = [main3do](Painter2D& p) { DrawPlanPoints(*main3do, p); };
        }
        // Qt needs its GUI application object before text can be painted, even on a QImage.
        EnsureGuiApplication();
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter must end before the image is written, hence the inner block.
            QPainter painter(&image);
            QtCanvas2D canvas(painter);
            view.Paint(canvas, model);
        }
        ctx.status = WritePicture(image, opts->output);
    });
}
