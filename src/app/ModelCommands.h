#pragma once

#include "documents/CommandRouting.h"
#include "documents/Commands.h"

// Every command of the table that a view's model handles, routed to the model; the rest stay
// without a handler and show disabled. The model must outlive the handlers (a member of the
// view that holds them).
template <class Model> void AddModelCommands(CommandHandlers& commands, Model& model) {
    for (const CommandInfo& info : CommandTable()) {
        const int id = info.id;
        if (!model.Handles(id))
            continue;
        commands.Add(
            id, [&model, id] { model.Execute(id); },
            [&model, id] { return CommandState{model.Enabled(id), model.Checked(id)}; });
    }
}
