#pragma once

#include "foundations/RavolaFile.h"
#include "foundations/UninitialisedAllocator.h"
#include "foundations/Vector.h"
#include "model3do/NodeRepository.h"
#include "model3do/NodeStatistics.h"
#include "model3do/Tables.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CImageFile;
class CMip;
class CSrb;
class CMy3DOEditorDoc;
class Node;
class ByteWriter;
class NodeStream;
class Section;

// What the reader is told before it starts (the document asks the user first).
struct C3doReadOptions {
    bool readTree = true; // false: the tables are read, the node tree is not
};

// What the writer is told before it starts.
struct C3doWriteOptions {
    bool track3do = false; // the answer to "Is this a Track 3do File"
};

// The question a document asks before reading a track's own 3DO file.
extern const char* const kReadTrackTreeQuestion;
// The question a document asks before writing a file that may be a track's own 3DO.
extern const char* const kTrack3doQuestion;

// A 3DO object file: a single object or a whole track's graphical definition. It owns its
// sections, tables, strings and, through the repository, every node of its tree.
class C3do : public CRavolaFile {
public:
    explicit C3do(CMy3DOEditorDoc* document = nullptr);
    ~C3do() override;
    C3do(const C3do&) = delete;
    C3do& operator=(const C3do&) = delete;

    std::string GetDefaultExtension() const override { return ".3do"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    int WriteToStream(std::ostream& out) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;
    void Explore() override;
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;

    // Writes the file and its alias file; 0 when the path cannot be written.
    int SaveToPath(const std::string& path);

    // Tables.
    void AddPoint(Point3D* point);
    void AddPlane(CPlanes* plane);
    void AddNormal(CNormals* normal);
    std::string GetStringAt(std::int32_t offset) const;
    // The sprite NAME.srb from the file's folder, for a file outside an archive (or a name its
    // archive lacks): read once for every node that names it (a track has a sprite per tree).
    // Never null; not loaded (m_Loaded 0) when it is missing or the name is no plain file name.
    CSrb* LocalSprite(const std::string& name);
    int IndexOfStringOffset(std::int32_t offset) const;
    CImageFile* StringEntry(int index) const;
    std::string StringEntryName(int index) const;
    int StringCount() const { return m_Strings.GetCount(); }
    void AddString(const std::string& text, std::int32_t offset);
    void SetPointAlias(int index, const std::string& text);
    void ReadAliases(const std::string& path);
    void WriteAliases(const std::string& path);
    static std::string AliasPathFor(const std::string& path);
    // The 3DO file of that base name: the archive's member, else "<name>.3do" in the file's
    // folder.
    C3do* FindSubObject(const std::string& name);

    // Reads the node tree whose root lies at base + offset (base + the PRIM root offset
    // when offset is 0); null when it cannot be read.
    Node* ReadTreeAt(Section& section, std::int32_t base, std::int32_t offset);
    // "Output Tree": the dump of the root for every PRIM section.
    void OutputTree(std::ostream& out);
    // Lists the primitive tree's roots under a PRIM section's item.
    void AddPrimRoots(Section& section, TreeItem item, ITreePanel& panel);

    int m_Variant = 0;
    int m_OverlayWrite = 0;
    int m_MayBeTrack3do = 0;
    Vector m_Sections{"Sections", 0};
    Vector m_Strings{"strings", 0};
    Vector m_Aliases{"aliases", 0};
    C3doReadOptions m_ReadOptions;
    C3doWriteOptions m_WriteOptions;
    // Whether reading these bytes would come to a node tree (so a document asks first).
    static bool HasTreeToRead(BinaryReader in);
    // Whether writing would want the answer to kTrack3doQuestion.
    bool WantsTrack3doAnswer() const;
    std::vector<std::unique_ptr<CPlanes>> m_Planes;
    int m_PlaneCount = 0;
    std::vector<std::unique_ptr<CHandles>> m_Handles;
    int m_HandleCount = 0;
    std::vector<std::unique_ptr<CNormals>> m_Normals;
    int m_NormalCount = 0;
    std::array<std::uint8_t, 12> m_Header{};
    Node* m_TopNode = nullptr;
    Node* m_Root = nullptr;
    std::vector<Node*> m_HandleRoots;
    // Where the points read from the file are allocated; it outlives the table. Only the
    // table holds them (an undone insertion takes back a point of its own, from the heap).
    NodeArena m_PointArena;
    std::vector<std::unique_ptr<Point3D>> m_Points;
    int m_PointCount = 0;
    // The PlaneMemoScopes holding the file.
    std::uint32_t m_PlaneMemo = 0;
    Point3D* m_SelectedPoint = nullptr;
    // Before a point of the table moves from `from` to `to`: the bounds stay right, or are
    // marked to be computed again when the point lay on them or leaves them.
    void NotePointMove(const double from[3], const double to[3]);
    int m_BoundsDirty = 1;
    double m_BoundsMin[3] = {0, 0, 0};
    double m_BoundsMax[3] = {0, 0, 0};
    double m_Centre[3] = {0, 0, 0};
    std::int32_t m_RootOffsetFieldPos = 0;
    std::int32_t m_RootOffset = 0;
    std::int32_t m_PrimDataOffset = 0;
    NodeRepository m_Repository;
    Vector m_Unresolved{"unconnected", 0};
    CMy3DOEditorDoc* m_Document;
    std::int32_t m_SortRepositoryByType = 0;
    std::int32_t m_OldPointBase = 0;
    std::int32_t m_OldValue0 = 0;
    std::array<std::int32_t, 3> m_OldNameCounts{};
    std::int32_t m_OldValue5 = 0;
    std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> m_FileImage;
    std::int32_t m_FileImageLength = 0;

    // The flavor counts of the last read of this file.
    NodeStatistics m_NodeStatistics;

    // Whether the node tree was read (the user may decline it for a track's own 3DO).
    bool m_TreeRead = false;
    // Whether the last read met a PRIM chunk (which starts the statistics over).
    bool m_PrimRead = false;
    // Traversals that already logged a cycle in this file.
    std::set<std::string> m_CycleReports;
    // Node items listed so far; bounds what a file that repeats shared records can add.
    std::int64_t m_ListedNodes = 0;
    // The bytes while the tree is read (polygons fetch points through it).
    NodeStream* m_CurrentStream = nullptr;
    TreeItem m_RepositoryItem = kNoItem;
    std::map<std::string, std::unique_ptr<CSrb>> m_LocalSprites;
    // The image its archive gave each texture name (by string offset) when a view first drew
    // it: one entry per name, not a pointer on each of a million polygons.
    std::map<std::int32_t, CMip*> m_TextureImages;
    // Sub-objects loaded from the file's folder for a file outside an archive.
    std::vector<std::unique_ptr<C3do>> m_LocalSubObjects;

    // Headerless format.
    int ReadHeaderless(BinaryReader& in);
    int WriteHeaderless(std::ostream& out);
    int ReadOldPoint(NodeStream& in, std::int32_t offset, bool keepFifthByte);

protected:
    void WriteCompanionFiles(const std::string& path) override { WriteAliases(path); }

private:
    void Reset();
    void ReadSections(NodeStream& in, std::int32_t bodyLength);
    void ReadPoints(NodeStream& in, Section& s, bool fixedPoint);
    void ReadPrim(NodeStream& in, Section& s);
    void ReadHandles(NodeStream& in, Section& s);
    void ResolveUnconnected();
    bool AskForTree();
    Section* AddDisplaySection(const char* tag, std::int32_t length, std::int32_t dataOffset);
    void WritePrim(ByteWriter& out, Section& s);
    // Copies a chunk as it was read (header and data).
    void KeepChunk(ByteWriter& out, const Section& s);
    void ClearWrittenMarks();
    void WriteHandleRecords(ByteWriter& out);
    // Each string offset the model holds, and the offset its text gets in the written file.
    std::map<std::int32_t, std::int32_t> WrittenStringOffsets() const;
    std::int32_t StringTableLength() const;
    // The chunks in the order they are written: those read, and one for each table that has
    // records but no chunk (owned by `added` for the write).
    std::vector<Section*> SectionsToWrite(std::vector<std::unique_ptr<Section>>& added);

    std::unique_ptr<std::vector<std::uint8_t>> m_ReadBytes;
};

// The flavor code of a record: a 32-bit value, followed in variant 1 files by one spare byte.
std::int32_t ReadNodeCode(NodeStream& in);
