/*
 * Keeps the handlers of each target by command id and sends a command to the first target on the
 * route that has one. State and execution use the same lookup, so a menu shows the state of the
 * handler that would run.
 */
#include "documents/CommandRouting.h"

void CommandHandlers::Add(int id, Run run, State state) {
    // Adding an id again replaces its earlier handler.
    m_Handlers[id] = Handler{std::move(run), std::move(state)};
}

void CommandHandlers::AddToggle(int id, std::function<bool()> on, Run flip) {
    Add(id, std::move(flip), [on = std::move(on)] { return CommandState{true, on()}; });
}

void CommandHandlers::Remove(int id) {
    m_Handlers.erase(id);
}

CommandState CommandHandlers::StateOf(int id) const {
    auto it = m_Handlers.find(id);
    if (it == m_Handlers.end())
        return {false, false};
    return it->second.state ? it->second.state() : CommandState{};
}

bool CommandHandlers::Execute(int id) const {
    auto it = m_Handlers.find(id);
    if (it == m_Handlers.end())
        return false;
    // A copy: the handler may replace or remove itself while it runs.
    Run run = it->second.run;
    if (run)
        run();
    return true;
}

CommandRoute::CommandRoute(std::vector<const CommandHandlers*> targets)
    : m_Targets(std::move(targets)) {}

const CommandHandlers* CommandRoute::TargetOf(int id) const {
    // Null targets are skipped, so a route may have gaps.
    for (const CommandHandlers* target : m_Targets)
        if (target && target->Handles(id))
            return target;
    return nullptr;
}

CommandState CommandRoute::StateOf(int id) const {
    const CommandHandlers* target = TargetOf(id);
    return target ? target->StateOf(id) : CommandState{false, false};
}

bool CommandRoute::Execute(int id) const {
    const CommandHandlers* target = TargetOf(id);
    // The first target with a handler decides: if it says disabled, the command does not run and
    // later targets are not asked.
    if (!target || !target->StateOf(id).enabled)
        return false;
    return target->Execute(id);
}
