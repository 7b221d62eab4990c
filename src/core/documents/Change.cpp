/*
 * Keeps handlers in a map that the signal shares and subscriptions only watch through weak
 * pointers, so one that outlives its signal finds nothing to erase. Ids count up from 1, which
 * leaves 0 for a subscription that holds nothing. Emitting runs over a copy of the map and passes
 * over handlers dropped meanwhile.
 */
#include "documents/Change.h"

struct Subscription::Handlers {
    std::map<int, ChangeSignal::Handler> byId;
    int next = 1;
};

Subscription::Subscription(Subscription&& other) noexcept
    : m_Handlers(std::move(other.m_Handlers)), m_Id(other.m_Id) {
    other.m_Id = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Without this the old handler would stay connected with nothing left to erase it.
        Reset();
        m_Handlers = std::move(other.m_Handlers);
        m_Id = other.m_Id;
        other.m_Id = 0;
    }
    return *this;
}

void Subscription::Reset() {
    if (auto handlers = m_Handlers.lock())
        handlers->byId.erase(m_Id);
    m_Handlers.reset();
    m_Id = 0;
}

bool Subscription::Connected() const {
    auto handlers = m_Handlers.lock();
    return handlers && handlers->byId.count(m_Id) != 0;
}

ChangeSignal::ChangeSignal() : m_Handlers(std::make_shared<Subscription::Handlers>()) {}

Subscription ChangeSignal::Connect(Handler handler) {
    const int id = Subscribe(std::move(handler));
    return Subscription(m_Handlers, id);
}

int ChangeSignal::Subscribe(Handler handler) {
    int id = m_Handlers->next++;
    m_Handlers->byId.emplace(id, std::move(handler));
    return id;
}

void ChangeSignal::Unsubscribe(int id) {
    m_Handlers->byId.erase(id);
}

void ChangeSignal::Emit(const Change& change) const {
    // A handler may unsubscribe itself or others while we run, or end the signal's owner: the
    // handlers stay alive until the last has run.
    std::shared_ptr<Subscription::Handlers> keep = m_Handlers;
    // A handler connected during this run is not in the copy and first hears the next change.
    std::map<int, Handler> handlers = keep->byId;
    for (auto& [id, handler] : handlers)
        if (keep->byId.count(id))
            handler(change);
}
