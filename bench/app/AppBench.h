#pragma once
// What the editor's benchmarks share: the questions answered as `stradel` answers them, and a
// watch for a widget's next paint.

#include "foundations/Host.h"

#include <QEvent>
#include <QObject>
#include <functional>
#include <string>

// The track's node tree is read (as `stradel stats` and `tree --expand` read it); other
// questions are answered no and messages go unseen.
class ReadTreeAnswers : public IMessages {
public:
    void MessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&, Question kind) override {
        return kind == Question::ReadTrackTree;
    }
};

// Installed as an event filter: `painted` turns true at the watched widget's next paint, and
// `then` (when set) is called once, before the widget handles that paint.
class PaintWatch : public QObject {
public:
    bool painted = false;
    std::function<void()> then;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            if (then)
                then();
        }
        return false;
    }
};
