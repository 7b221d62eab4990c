/*
 * Checks how a CommandRoute offers a command to its CommandHandlers in order and reports its state
 * from the target that takes it. The handlers write to captured locals, so the log shows which
 * target ran.
 */
#include "documents/CommandRouting.h"

#include <gtest/gtest.h>
#include <string>

TEST(CommandRouting, TheFirstTargetWithAHandlerTakesTheCommandAndDecidesItsState) {
    std::string log;
    bool on = false;
    CommandHandlers view, document, app;
    view.Add(1, [&] { log += "view1 "; });
    document.Add(1, [&] { log += "doc1 "; });
    document.Add(2, [&] { log += "doc2 "; }, [] { return CommandState{false, false}; });
    document.AddToggle(3, [&] { return on; }, [&] { on = !on; });
    app.Add(4, [&] { log += "app4 "; });

    CommandRoute route({&view, &document, &app});
    EXPECT_TRUE(route.Execute(1));
    EXPECT_TRUE(route.Execute(4));
    EXPECT_FALSE(route.Execute(2)); // its handler disables it
    EXPECT_FALSE(route.Execute(5)); // nobody handles it
    // A disabled command runs nothing, so neither doc2 nor a second doc1 appears.
    EXPECT_EQ(log, "view1 app4 ");
    EXPECT_FALSE(route.StateOf(5).enabled);
    EXPECT_FALSE(route.StateOf(2).enabled);
    EXPECT_TRUE(route.StateOf(1).enabled);
    EXPECT_FALSE(route.StateOf(3).checked);
    route.Execute(3);
    EXPECT_TRUE(route.StateOf(3).checked);

    // Without an active window only the application is on the route.
    CommandRoute idle({nullptr, nullptr, &app});
    EXPECT_FALSE(idle.StateOf(1).enabled);
    EXPECT_TRUE(idle.StateOf(4).enabled);
}

TEST(CommandRouting, AHandlerMayRemoveItselfWhileItRuns) {
    CommandHandlers target;
    int runs = 0;
    // The handler erases its own table entry in mid-call, so the running function must outlive
    // that entry; the second Execute finds no handler.
    target.Add(7, [&] {
        ++runs;
        target.Remove(7);
    });
    EXPECT_TRUE(target.Execute(7));
    EXPECT_FALSE(target.Execute(7));
    EXPECT_EQ(runs, 1);
}
