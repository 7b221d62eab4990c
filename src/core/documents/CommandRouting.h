#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// What a handler says about its command right now.
struct CommandState {
    CommandState(bool enabled_ = true, bool checked_ = false, std::string text_ = {})
        : enabled(enabled_), checked(checked_), text(std::move(text_)) {}
    bool enabled = true;
    bool checked = false;
    // The item's text right now ("&Undo Move Point\tCtrl+Z"); empty keeps the menu's own.
    std::string text;
};

// The commands one target (a view, a document, the application) handles. A command is
// offered exactly when some target on the route has a handler for it.
class CommandHandlers {
public:
    using Run = std::function<void()>;
    using State = std::function<CommandState()>;

    // `state` may be empty: then the command is enabled and unchecked.
    void Add(int id, Run run, State state = {});
    // A toggle: runs `flip`, checked while `on` says so.
    void AddToggle(int id, std::function<bool()> on, Run flip);
    void Remove(int id);
    bool Handles(int id) const { return m_Handlers.count(id) != 0; }
    CommandState StateOf(int id) const;
    // False when the target has no handler for it.
    bool Execute(int id) const;

private:
    struct Handler {
        Run run;
        State state;
    };
    std::unordered_map<int, Handler> m_Handlers;
};

// The route of a command: the active view, then its document, then the application; the first
// target with a handler takes it.
class CommandRoute {
public:
    explicit CommandRoute(std::vector<const CommandHandlers*> targets);
    const CommandHandlers* TargetOf(int id) const;
    // Disabled when no target handles the command.
    CommandState StateOf(int id) const;
    bool Execute(int id) const;

private:
    std::vector<const CommandHandlers*> m_Targets;
};
