/*
 * Holds what the commands share: common options, the choice of where a document is written, and
 * the run that yields the exit status. RunCommandLine parses the arguments, which also runs the
 * chosen command's callback, and the callback leaves its status in the CliContext. A callback that
 * produces a document hands WithOutput a writing function and gets a status back. Parse errors and
 * lack of memory take precedence over the callback's status.
 */
#include "Commands.h"

#include "foundations/AtomicFile.h"
#include "foundations/Log.h"
#include "foundations/WriteBehind.h"

#include <iostream>
#include <new>

void AddProgramOptions(CLI::App& app, CliContext& ctx) {
    app.add_flag_callback(
        "-v,--verbose", [&ctx] { ctx.host.SetVerbose(true); },
        "Also show the loading messages on standard error (warnings and errors always show)");
    // A command passes the options it does not know to the program, so -v may follow it.
    app.fallthrough();
}

void AddQuestionOptions(CLI::App& command, CliAnswers& answers) {
    // The returned function keeps a reference to the answer, so the CliAnswers must outlive the
    // parse. The IsMember check lets only yes and no through, so anything but "yes" here means no.
    auto yesNo = [](bool& target) {
        return [&target](const std::string& value) { target = value == "yes"; };
    };
    command
        .add_option_function<std::string>("--read-track-tree", yesNo(answers.readTrackTree),
                                          "Answer to \"read the Track 3DO Tree?\" (default yes)")
        ->check(CLI::IsMember({"yes", "no"}));
    command
        .add_option_function<std::string>("--track-3do", yesNo(answers.track3do),
                                          "Answer to \"Is this a Track 3do File\" (default no)")
        ->check(CLI::IsMember({"yes", "no"}));
}

int WithOutput(CliContext& ctx, const std::string& outputPath,
               const std::function<int(std::ostream&)>& write) {
    if (outputPath.empty()) {
        int status = write(ctx.out);
        ctx.out.flush();
        return status;
    }
    AtomicFileWriter file(outputPath);
    if (!file.IsOpen()) {
        LogErr() << "Cannot open " << outputPath << " for writing : " << file.ErrorText()
                 << std::endl;
        return kExitFailed;
    }
    int status;
    {
        // Nothing else writes to the new file: it is written behind the work that makes it.
        WriteBehindBuf behind(*file.Stream().rdbuf());
        // This block ends before Commit, so the write-behind buffer is gone by the time the file
        // is put in place.
        std::ostream stream(&behind);
        status = write(stream);
        stream.flush();
        // The local stream disappears with the block, so its failure is carried over to the file's
        // own stream.
        if (!stream || behind.Failed())
            file.Stream().setstate(std::ios::badbit);
    }
    // Returning without Commit keeps the partial output of a failed command from replacing an
    // existing file.
    if (status != kExitOk)
        return status;
    if (!file.Commit()) {
        LogErr() << "Cannot write " << outputPath << " : " << file.ErrorText() << std::endl;
        return kExitFailed;
    }
    return kExitOk;
}

int RunCommandLine(CLI::App& app, CliContext& ctx, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws a ParseError for --help, with exit code 0, which becomes kExitOk.
        // Every nonzero code becomes kExitUsage.
        int rc = app.exit(e, std::cout, std::cerr);
        return rc == 0 ? kExitOk : kExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "stradel: out of memory" << std::endl;
        return kExitFailed;
    }
    // A read that caught it kept part of the file: what the command made of that is incomplete.
    if (ctx.host.RanOutOfMemory()) {
        std::cerr << "stradel: out of memory; the results are incomplete" << std::endl;
        return kExitFailed;
    }
    return ctx.status;
}
