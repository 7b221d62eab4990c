/*
 * Default behaviour for model objects that override neither method: a message, and no children.
 */
#include "foundations/Observer.h"

#include "foundations/Host.h"

void Observer::Explore() {
    ShowMessage("Current I Do not know how to show you data on this type");
}

void Observer::ExpandSubTree(ITreePanel&, TreeItem) {}
