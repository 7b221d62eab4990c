// Expanding a tree item with 100,000 children through the editor's tree panel, against building
// the same items in a bare QTreeWidget; both painted once. Limit: 1.5. Runs interleave after a
// warm-up of each side; the median is reported with the spread.
#include "foundations/Observer.h"
#include "track/QtTreePanel.h"

#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// An object whose expansion replaces its placeholder by n children, as a large table does.
class ManyChildren : public Observer {
public:
    explicit ManyChildren(int n) : Observer(KIND_SECTION), m_Count(n) {}
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override {
        // A cleared placeholder means the children were added earlier, so a second expansion
        // leaves the tree alone instead of doubling them.
        if (!m_SubTreeItem)
            return;
        panel.DeleteItem(m_SubTreeItem);
        m_SubTreeItem = kNoItem;
        for (int i = 0; i < m_Count; ++i)
            panel.AddItem(parent, "[" + std::to_string(i) + "] point", TreeImage::Point);
    }
    int m_Count;
    TreeItem m_SubTreeItem = kNoItem;
};

double Panel(int n) {
    QTreeView tree;
    tree.setHeaderHidden(true);
    tree.resize(300, 600);
    tree.show();
    QtTreePanel panel(tree);
    ManyChildren object(n);
    TreeItem item = panel.AddItem(panel.GetRootItem(), "Points", TreeImage::Value);
    panel.SetItemObject(item, &object);
    // ExpandSubTree needs this handle: without it the expansion returns early and the timing
    // covers no added children.
    object.m_SubTreeItem = panel.AddItem(item, "", TreeImage::Value);
    // Events left by showing the tree and adding the first items are handled before the clock
    // starts, which keeps them out of the figure.
    QApplication::processEvents();
    Clock::time_point start = Clock::now();
    tree.expand(panel.IndexOf(item));
    // repaint() paints at once, where update() would only post a request that falls outside the
    // timed span.
    tree.repaint();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Bare(int n) {
    QTreeWidget tree;
    tree.resize(300, 600);
    tree.show();
    tree.setIconSize(QSize(16, 15));
    // With uniform rows the view need not measure each of the n rows, which keeps the bare side's
    // layout cheap.
    tree.setUniformRowHeights(true);
    auto* root = new QTreeWidgetItem(&tree, {"All Objects"});
    auto* item = new QTreeWidgetItem(root, {"Points"});
    root->setExpanded(true);
    QIcon icon(QPixmap(16, 15));
    QApplication::processEvents();
    Clock::time_point start = Clock::now();
    QList<QTreeWidgetItem*> children;
    children.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto* child = new QTreeWidgetItem(QStringList{QString::fromStdString(
            "[" + std::to_string(i) + "] point")});
        child->setIcon(0, icon);
        children.append(child);
    }
    // One call hands over the whole list, so the model announces a single insertion rather than n;
    // the parent item then owns the children.
    item->addChildren(children);
    item->setExpanded(true);
    tree.repaint();
    // The time is taken before the tree is destroyed, so freeing n items is not counted.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sorts its own copy, leaving the caller's run order intact. Five runs give v[2]; an even count
// would give the upper of the two middle values, and v must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = 5;
    Panel(n), Bare(n); // warm-up
    std::vector<double> panel, bare;
    for (int i = 0; i < runs; ++i) {
        panel.push_back(Panel(n));
        bare.push_back(Bare(n));
    }
    double p = Median(panel), b = Median(bare);
    std::printf("expand %d children: panel %.3f s (%.3f-%.3f), bare QTreeWidget %.3f s "
                "(%.3f-%.3f); ratio %.2f (limit 1.5)\n",
                n, p, *std::min_element(panel.begin(), panel.end()),
                *std::max_element(panel.begin(), panel.end()), b,
                *std::min_element(bare.begin(), bare.end()),
                *std::max_element(bare.begin(), bare.end()), p / b);
    // Medians of 0.28 s and 0.20 s give 1.4 and exit code 0; 0.32 s against 0.20 s gives 1.6 and
    // exit code 1.
    return p / b <= 1.5 ? 0 : 1;
}
