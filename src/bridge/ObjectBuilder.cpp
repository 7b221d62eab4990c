/*
 * Gathers the points, strings and handles of a new object in m_Object while its nodes are made in
 * the file. Numbers are given out as if the records already followed the file's tables, so those
 * tables must not grow between the constructor and the edit that adds them. PointMerger sits in
 * front of ObjectBuilder::Point and returns an earlier index for a point close enough to one it
 * has kept.
 */
#include "bridge/ObjectBuilder.h"

#include "documents/TableEdits.h"
#include "images/ImageFile.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Tables.h"

#include <algorithm>
#include <cmath>

ObjectBuilder::ObjectBuilder(C3do& file)
    : m_File(file), m_FirstPoint(static_cast<std::int32_t>(file.m_Points.size())),
      m_NextOffset(NextStringOffset(file)) {
    // emplace keeps the first entry, so a text that occurs twice in the table resolves to its
    // first offset.
    for (int i = 0; i < file.StringCount(); ++i)
        m_Offsets.emplace(file.StringEntryName(i), file.StringEntry(i)->m_StringOffset);
}

std::int32_t ObjectBuilder::Point(double x, double y, double z) {
    auto p = std::make_unique<Point3D>(&m_File, 0);
    p->m_X = static_cast<float>(x);
    p->m_Y = static_cast<float>(y);
    p->m_Z = static_cast<float>(z);
    m_Object.points.push_back(std::move(p));
    // With 100 points in the file, the first new one is 100 and the next 101.
    return m_FirstPoint + static_cast<std::int32_t>(m_Object.points.size()) - 1;
}

std::int32_t ObjectBuilder::String(const std::string& text) {
    auto it = m_Offsets.find(text);
    if (it != m_Offsets.end())
        return it->second;
    const std::int32_t offset = m_NextOffset;
    m_Object.strings.push_back({text, offset});
    m_Offsets.emplace(text, offset);
    // One byte beyond the text ends the string: a text of 5 characters at offset 40 puts the next
    // at 46.
    m_NextOffset += static_cast<std::int32_t>(text.size()) + 1;
    return offset;
}

void ObjectBuilder::Handle(const std::string& name, Node* root) {
    m_Object.handles.push_back({String(name), root});
}

void ObjectBuilder::Fan(Node* parent, std::int64_t from, std::int64_t to,
                        const std::function<void(Node*, std::int64_t)>& make) {
    constexpr std::int64_t kFanOut = 100;
    if (to - from <= kFanOut) {
        for (std::int64_t i = from; i < to; ++i)
            make(parent, i);
        return;
    }
    // Finds the smallest span that needs at most 100 groups here. 250 items give groups of 100,
    // 100 and 50; 10,001 items give a span of 10,000, so two groups, the first split again into
    // 100 groups of 100. Items are made in rising order throughout.
    std::int64_t span = kFanOut;
    while (span * kFanOut < to - from)
        span *= kFanOut;
    for (std::int64_t start = from; start < to; start += span)
        Fan(Make<NodeFour>(parent), start, std::min(to, start + span), make);
}

// Moves the records out, so this is the last call on a builder.
NewObject ObjectBuilder::Take(Node* root) {
    m_Object.root = root;
    return std::move(m_Object);
}

// A negative or NaN tolerance counts as 0. The cell size has a floor so that KeyOf never divides
// by zero.
PointMerger::PointMerger(ObjectBuilder& builder, double tolerance)
    : m_Builder(builder), m_Tolerance(tolerance > 0 ? tolerance : 0),
      m_Cell(std::max(m_Tolerance, 1e-6)) {}

PointMerger::Key PointMerger::KeyOf(const std::array<double, 3>& p) const {
    // Far or broken coordinates all land in the outermost cells rather than overflow.
    auto cell = [this](double v) {
        const double c = std::floor(v / m_Cell);
        // NaN and infinite values go to cell 0; the clamp leaves room for the steps of one cell in
        // Add.
        return static_cast<std::int64_t>(std::isfinite(c) ? std::clamp(c, -1e15, 1e15) : 0.0);
    };
    return {cell(p[0]), cell(p[1]), cell(p[2])};
}

std::int32_t PointMerger::Add(const std::array<double, 3>& p) {
    const Key key = KeyOf(p);
    const double tolerance2 = m_Tolerance * m_Tolerance;
    // A cell is at least as wide as the tolerance, so a match can only be in the same or a
    // neighbouring cell: at 0.1, the points 0.09 and 0.11 lie in cells 0 and 1. The first match
    // found is returned, not the nearest.
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                auto it = m_Cells.find({key[0] + dx, key[1] + dy, key[2] + dz});
                if (it == m_Cells.end())
                    continue;
                for (const auto& [q, index] : it->second) {
                    const double ex = p[0] - q[0], ey = p[1] - q[1], ez = p[2] - q[2];
                    // The equality test also matches equal infinite coordinates, whose difference
                    // is NaN.
                    if (q == p || ex * ex + ey * ey + ez * ez <= tolerance2)
                        return index;
                }
            }
    const std::int32_t index = m_Builder.Point(p[0], p[1], p[2]);
    // Only kept points are stored, so merging does not creep along a chain of close points.
    m_Cells[key].push_back({p, index});
    return index;
}
