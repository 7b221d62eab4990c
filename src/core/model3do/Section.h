#pragma once

#include "foundations/Observer.h"

#include <array>
#include <cstdint>
#include <string>

class C3do;

// One chunk of a 3DO file: tag, reserved word, length and where its data starts.
class Section : public Observer {
public:
    explicit Section(C3do* owner) : Observer(KIND_SECTION), m_Owner(owner) {}
    // A section made in memory: tag from the first four characters, no data offset yet.
    void Init(const std::string& tag, std::int32_t length);

    // The tag as stored ("SZYX") and as shown ("XYZS").
    std::string StoredTag() const;
    std::string DisplayedName() const;
    bool Is(const char* stored) const;

    void AddSectionItem(TreeItem parent, ITreePanel& panel, C3do* file);
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;

    C3do* m_Owner;
    std::array<char, 4> m_Tag{};
    std::int32_t m_Reserved = 0;
    std::int32_t m_Length = 0;
    std::int32_t m_DataOffset = 0;
    TreeItem m_TreeItem = kNoItem;
    TreeItem m_SubTreeItem = kNoItem; // its "subTree" placeholder until expanded
    std::int32_t m_RootOffset = 0;
    // The length the chunk had in the file, for writers that keep its bytes.
    std::int32_t m_ReadLength = 0;
};
