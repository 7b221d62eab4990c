/*
 * Waits for one paint of a widget or of a descendant, using an event filter on the whole
 * application. The paint makes the filter post itself a private event, and handling that event
 * runs the callback once and disposes of the filter.
 */
#include "AfterFirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class PaintWaiter : public QObject {
public:
    // As a child of the widget the waiter is destroyed with it, which also drops the filter and
    // any event still posted.
    PaintWaiter(QWidget& widget, std::function<void()> then)
        : QObject(&widget), m_Widget(widget), m_Then(std::move(then)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_Painted && watched->isWidgetType()) {
            auto* painted = static_cast<QWidget*>(watched);
            if (painted == &m_Widget || m_Widget.isAncestorOf(painted)) {
                m_Painted = true;
                qApp->removeEventFilter(this);
                // Behind the rest of this paint and whatever it made wait.
                QCoreApplication::postEvent(this, new QEvent(kCall), Qt::LowEventPriority);
            }
        }
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != kCall)
            return QObject::event(event);
        // The callback may destroy the widget and so this object; run from a local, it survives
        // that.
        std::function<void()> then = std::move(m_Then);
        deleteLater();
        then();
        return true;
    }

private:
    static constexpr QEvent::Type kCall = static_cast<QEvent::Type>(QEvent::User + 20);
    QWidget& m_Widget;
    std::function<void()> m_Then;
    bool m_Painted = false;
};

} // namespace

void AfterFirstPaint(QWidget& widget, std::function<void()> then) {
    qApp->installEventFilter(new PaintWaiter(widget, std::move(then)));
    // A widget already painted and left alone would not paint again.
    widget.update();
}
