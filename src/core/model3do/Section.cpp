/*
 * Handles a file section's four-letter tag and shows the section in a tree panel. AddSectionItem
 * adds the section's line with a placeholder below it; ExpandSubTree later swaps the placeholder
 * for the real rows, chosen by the tag and taken from the owning file's lists.
 */
#include "model3do/Section.h"

#include "foundations/Format.h"
#include "images/ImageFile.h"
#include "model3do/C3do.h"

#include <cstring>

void Section::Init(const std::string& tag, std::int32_t length) {
    m_Tag.fill(0);
    // A longer tag is cut to four bytes and a shorter one padded with zeros: "AB" is held as A, B,
    // 0, 0.
    std::memcpy(m_Tag.data(), tag.data(), tag.size() < 4 ? tag.size() : 4);
    m_Reserved = 0;
    m_Length = length;
}

// A full tag has no zero after it, so the length is counted and passed along.
std::string Section::StoredTag() const {
    std::size_t n = 0;
    while (n < 4 && m_Tag[n] != 0)
        ++n;
    return std::string(m_Tag.data(), n);
}

std::string Section::DisplayedName() const {
    // Tags are stored backwards: "SZYX" is shown as "XYZS".
    return StrFormat("%c%c%c%c", m_Tag[3], m_Tag[2], m_Tag[1], m_Tag[0]);
}

bool Section::Is(const char* stored) const {
    // Compares four bytes whatever they hold, so the argument must have at least four.
    return std::memcmp(m_Tag.data(), stored, 4) == 0;
}

void Section::AddSectionItem(TreeItem parent, ITreePanel& panel, C3do*) {
    std::string text = StrFormat("%s \"%s\" Length=%d Offset=0x%x", StoredTag().c_str(),
                                 DisplayedName().c_str(), m_Length, m_DataOffset);
    m_TreeItem = panel.AddItem(parent, text, TreeImage::Value);
    panel.SetItemObject(m_TreeItem, this);
    // Remembered so that ExpandSubTree can remove it.
    m_SubTreeItem = panel.AddItem(m_TreeItem, "subTree", TreeImage::Value);
}

void Section::ExpandSubTree(ITreePanel& panel, TreeItem parent) {
    if (!m_SubTreeItem)
        return;
    panel.DeleteItem(m_SubTreeItem);
    // Makes a second call return at once instead of adding the rows again.
    m_SubTreeItem = kNoItem;
    C3do& file = *m_Owner;
    if (Is("SZYX") || Is("PERP")) {
        // The callback adds row i and returns false past the last point. It holds the file by
        // reference, so the file must live as long as rows are still being added.
        AddChildrenInBatches(panel, parent, [&file](ITreePanel& p, TreeItem at, std::size_t i) {
            if (i >= file.m_Points.size())
                return false;
            // The row carries this function and the point, not a finished string. The cast back
            // from Observer is unchecked, so the function must be paired with an object of the
            // right type.
            constexpr MadeText::Maker line = [](Observer& point, std::uint32_t, TextBuilder& out) {
                static_cast<Point3D&>(point).AppendTreeText(out);
            };
            Point3D& point = *file.m_Points[i];
            point.m_TreeItem = p.AddMadeItem(at, MadeText{line, &point, 0}, TreeImage::Point);
            return true;
        });
    } else if (Is("NALP") || Is("MRON")) {
        constexpr MadeText::Maker line = [](Observer& rec, std::uint32_t i, TextBuilder& out) {
            out << static_cast<CFourValues&>(rec).Describe(static_cast<int>(i));
        };
        bool planes = Is("NALP");
        int count = planes ? file.m_PlaneCount : file.m_NormalCount;
        for (int i = 0; i < count; ++i) {
            // Planes and normals share the base CFourValues, so one text function serves both; the
            // cast gives the two branches a common type.
            CFourValues* rec = planes ? static_cast<CFourValues*>(file.m_Planes[i].get())
                                      : file.m_Normals[i].get();
            panel.AddMadeItem(parent, MadeText{line, rec, static_cast<std::uint32_t>(i)},
                              TreeImage::Record);
        }
    } else if (Is("DNAH")) {
        for (int i = 0; i < file.m_HandleCount; ++i) {
            CHandles* h = file.m_Handles[i].get();
            TreeItem item = panel.AddItem(
                parent,
                StrFormat("Val[%d]: String_offset=%d(%s) Offset=%d", i, h->StringOffset(),
                          file.GetStringAt(h->StringOffset()).c_str(), h->TreeOffset()),
                TreeImage::Record);
            panel.SetItemObject(item, h);
        }
    } else if (Is("NRTS")) {
        for (int i = 0; i < file.StringCount(); ++i) {
            CImageFile* e = file.StringEntry(i);
            TreeItem item = panel.AddItem(
                parent, StrFormat("(%d) File: %s", e->m_StringOffset, e->m_Name.c_str()),
                TreeImage::File);
            panel.SetItemObject(item, e);
            e->FindLocalImage();
        }
    } else if (Is("MIRP")) {
        file.AddPrimRoots(*this, parent, panel);
    }
}
