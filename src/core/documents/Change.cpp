#include "documents/Change.h"

int ChangeSignal::Subscribe(Handler handler) {
    int id = m_Next++;
    m_Handlers.emplace(id, std::move(handler));
    return id;
}

void ChangeSignal::Unsubscribe(int id) {
    m_Handlers.erase(id);
}

void ChangeSignal::Emit(const Change& change) const {
    // A handler may unsubscribe itself or others while we run.
    std::map<int, Handler> handlers = m_Handlers;
    for (auto& [id, handler] : handlers)
        if (m_Handlers.count(id))
            handler(change);
}
