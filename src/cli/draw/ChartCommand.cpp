/*
 * Draws the AI lines of a file or track as a chart and saves it as a PNG. The settings are checked
 * first, then the document is opened and its line set found, then the picture size is worked out.
 * The drawing goes through a canvas laid over an in-memory image, which WritePicture saves at the
 * end.
 */
#include "Commands.h"
#include "Documents.h"
#include "DrawingCommands.h"
#include "draw/DrawCommon.h"

#include "ailines/Lp.h"
#include "drawing/LpChart.h"
#include "drawing/LpChartPlot.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "foundations/Log.h"
#include "render/ImageFile.h"
#include "render/QtCanvas2D.h"

#include <QPainter>

void RegisterChartCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file, output, size;
        std::vector<std::string> sets;
        bool plotted = false;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("chart", DrawingCommandDescription("chart"));
    cmd->add_option("FILE", opts->file, "An .lp file or a track")->required();
    cmd->add_option("-o,--output", opts->output, "The PNG file to write")->required();
    cmd->add_option("--size", opts->size, "WxH (default: the record count, at least 256, x 400)");
    cmd->add_option("--set", opts->sets, "KEY=0|1: " + KeyList(LpChartSettings::Keys()));
    cmd->add_flag("--plotted", opts->plotted,
                  "Draw as the editor's window does: fitted, with axes and a legend");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        LpChartSettings settings;
        if (!ApplySettings(opts->sets, LpChartSettings::Keys(), [&](const std::string& k, const std::string& v) {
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
        const CLpSet* lines = doc.Lines();
        // A document without line files of its own may still have a set in its archive. Either way
        // the pointer is borrowed from doc, which must outlive the drawing.
        if (!lines && doc.Archive())
            lines = doc.Archive()->m_LpSet.get();
        if (!lines) {
            LogErr() << "No AI lines in " << opts->file << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // One pixel a record: 3000 records give 3000x400, 100 are widened to 256x400, and a set
        // without a race line gets 1000x400.
        int records = lines->m_Race ? static_cast<int>(lines->m_Race->m_Records.size()) : 1000;
        int width = records < 256 ? 256 : records, height = 400;
        if (!opts->size.empty() && !ParseSize(opts->size, width, height)) {
            LogErr() << "Bad --size " << opts->size << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        // ParseSize has already held --size to this limit, so the cut matters for widths taken
        // from the record count: 20000 records give 16384.
        if (width > 16384)
            width = 16384;
        // Qt needs its application object before a painter can draw text.
        EnsureGuiApplication();
        QImage image(width, height, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the background has to be filled.
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter painter(&image);
            QtCanvas2D canvas(painter);
            if (opts->plotted)
                DrawLpChartPlotted(canvas, *lines, settings, {0, 0, width, height});
            else
                DrawLpChart(canvas, *lines, settings, {0, 0, width, height});
        }
        ctx.status = WritePicture(image, opts->output);
    });
}
