#include "documents/SceneChanges.h"

#include "documents/Change.h"
#include "model3do/C3do.h"
#include "view3d/LiveScene.h"

void NoteChange(LiveScene& scene, const Change& change) {
    const auto* file = dynamic_cast<const C3do*>(change.file);
    if (!file || change.movedPoints.empty()) {
        scene.Changed();
        return;
    }
    // A point named by the change must be the one at its place, or the places are stale.
    if (const auto* point = dynamic_cast<const Point3D*>(change.object)) {
        const int at = change.index;
        if (at < 0 || static_cast<std::size_t>(at) >= file->m_Points.size() ||
            file->m_Points[static_cast<std::size_t>(at)].get() != point) {
            scene.Changed();
            return;
        }
    }
    scene.PointsMoved(*file, change.movedPoints);
}
