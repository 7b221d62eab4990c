#pragma once

#include "cameras/Camera.h"
#include "cameras/CameraRecord.h"
#include "foundations/RavolaFile.h"

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

// The camera placements of a track: television cameras (two lists and the pit camera) or the
// six car cameras.
class CCam : public CRavolaFile {
public:
    CCam() : CRavolaFile(KIND_CAM) {}
    std::string GetDefaultExtension() const override { return "cam"; }
    int LoadFromPath(const std::string& path) override;
    int ReadFromStream(BinaryReader& in) override;
    int WriteToStream(std::ostream& out) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;

    // Every camera in list order: the first list, the second, then the pit camera.
    void ForEachCamera(const std::function<void(CameraRecord&)>& visit);
    void ExportCsv(std::ostream& out);

    enum class Variant { Television, Car, Untagged };

    std::uint64_t m_ReadPos = 0;
    std::array<std::uint8_t, 12> m_Header{};
    std::int32_t m_FirstCount = 0;
    std::int32_t m_SecondCount = 0;
    std::vector<CameraRecord> m_First;
    std::vector<CameraRecord> m_Second;
    CameraRecord m_Pit;
    std::vector<TreeItem> m_FirstItems;
    std::vector<TreeItem> m_SecondItems;
    TreeItem m_PitItem = kNoItem;
    int m_CarCameras = 0;
    Variant m_Variant = Variant::Television;
    // The untagged variant's integer between the second list and the pit camera.
    std::int32_t m_Between = 0;

private:
    bool ReadCount(BinaryReader& in, std::uint64_t recordBytes, std::int32_t& count);
    void AddCameraItem(TreeItem parent, ITreePanel& panel, const std::string& text,
                       const char* prefix, CameraRecord& record, std::vector<TreeItem>* items);

    // By record: a track lists tens of thousands of cameras.
    std::unordered_map<const CameraRecord*, std::unique_ptr<CCamera>> m_Cameras;
    // The camera object a record's item carries.
    CCamera* ExplorerOf(CameraRecord& record);
};
