/*
 * Fills the tree in three passes: the group items, then the archive's members sorted into them,
 * then the AI lines and INI files the archive holds as objects of their own. Groups remembers
 * which group items exist and decides where a member belongs. The group items come first because
 * both later passes look them up.
 */
#include "documents/TrackTree.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "archive/Ini.h"
#include "documents/FileKinds.h"
#include "foundations/Host.h"
#include "foundations/Log.h"

#include <new>
#include <utility>
#include <vector>

namespace {
// The groups in the order they are created under the document item.
constexpr std::int32_t kGroupOrder[] = {KIND_MIP, KIND_MI4,   KIND_SRB, KIND_PBF, KIND_PCX,
                                        KIND_3DO, KIND_SETUP, KIND_LP,  KIND_INI, KIND_WAV};

struct Groups {
    std::vector<std::pair<const FileKindInfo*, TreeItem>> items;

    TreeItem Of(const FileKindInfo* kind) const {
        for (const auto& [k, item] : items)
            if (k == kind)
                return item;
        return kNoItem;
    }
    // The group a member goes to; kNoItem when its group was not created or it has none.
    TreeItem For(const CRavolaFile& f) const {
        // The order decides: a kind with Grouping::Kind wins at once, then a name prefix, and a
        // KindAfterNames kind gets only the members no prefix has claimed.
        const FileKindInfo* own = FindFileKind(f.m_Kind);
        if (own && own->grouping == Grouping::Kind)
            return Of(own);
        // rfind with position 0 tests whether the name starts with the base; the first matching
        // entry in table order wins.
        for (const FileKindInfo& k : FileKinds())
            if (k.grouping == Grouping::NamePrefix && f.m_Name.rfind(k.base, 0) == 0)
                return Of(&k);
        if (own && own->grouping == Grouping::KindAfterNames)
            return Of(own);
        return kNoItem;
    }
};
} // namespace

void BuildTrackTree(CDat& dat, ITreePanel& panel, TreeItem parent) {
    LogProgress() << "Loading Tree" << std::endl;
    Groups groups;
    for (std::int32_t kind : kGroupOrder) {
        const FileKindInfo* k = FindFileKind(kind);
        // An OwnFiles group is made even when the archive counts no member of that kind; another
        // group needs at least one.
        if (k->grouping == Grouping::OwnFiles || dat.CountKind(kind) > 0)
            groups.items.emplace_back(k, panel.AddItem(parent, k->group, k->image));
    }
    TreeItem lps = groups.Of(FindFileKind(KIND_LP));
    TreeItem inis = groups.Of(FindFileKind(KIND_INI));

    for (int i = 0; i < dat.m_Files.GetCount(); ++i) {
        CRavolaFile* f = dat.GetMember(i);
        try {
            TreeItem where = groups.For(*f);
            if (!where)
                where = parent;
            // Item and file are linked both ways before AddToTree, which hangs the file's own
            // entries under this item.
            f->m_TreeItem = panel.AddItem(where, f->m_Name, TreeImageForName(f->m_Name));
            panel.SetItemObject(f->m_TreeItem, f);
            f->AddToTree(f->m_TreeItem, panel);
        } catch (const std::bad_alloc&) {
            // Running out of memory gives up on this member only; the loop goes on with the next.
            ShowMessage(kOutOfMemoryMessage);
            NoteOutOfMemory();
        }
    }
    for (int i = 0; i < 6; ++i)
        if (CLp* line = dat.m_LpSet->LineInTreeOrder(i))
            line->AddToTree(lps, panel);
    if (dat.m_TrackIni)
        dat.m_TrackIni->AddToTree(inis, panel);
    if (dat.m_RecordIni)
        dat.m_RecordIni->AddToTree(inis, panel);
    LogProgress() << "Done Loading Tree" << std::endl;
}
