/*
 * Holds an AI line as its file stores it: two version numbers, a record count and the records,
 * which ReadFromStream fills.
 */
#pragma once

#include "foundations/RavolaFile.h"

#include <cstdint>
#include <vector>

// One step of an AI line.
struct LpRecord {
    float value1 = 0; // speed
    float value2 = 0;
    float value3 = 0;
    float value4 = 0;
    std::int32_t value5 = 0;
};

// An AI racing line (.lp).
class CLp : public CRavolaFile {
public:
    // Bytes of one record in the file: four floats and one 32-bit integer, 4 * 4 + 4 = 20.
    static constexpr std::size_t kRecordSize = 20;

    CLp() : CRavolaFile(KIND_LP) {}
    std::string GetDefaultExtension() const override { return "lp"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;

    TreeItem m_RecordsItem = kNoItem;
    std::int32_t m_MajorVersion = 0;
    std::int32_t m_MinorVersion = 0;
    // Equals m_Records.size() after a read, and is 0 if the file was refused.
    std::int32_t m_RecordCount = 0;
    std::vector<LpRecord> m_Records;
};
