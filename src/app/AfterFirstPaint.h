#pragma once

#include <functional>

class QWidget;

// Calls `then` once `widget` (or a widget inside it) has next been painted, after the events
// already waiting then. A dialog shown at start waits so: run earlier, its own event loop would
// hold the first paint of what the user opened until it was built and shown. Nothing is
// called if the widget goes first.
void AfterFirstPaint(QWidget& widget, std::function<void()> then);
