/*
 * Checks how raw track, altitude and wall numbers are explained to the user. NoteOf gives what is
 * known of a member and how to read it, ReadableValue turns a raw number into text by that
 * reading, and the tips of the table and the editors put the two together. The same few raw values
 * recur throughout, so one scale can be followed from the conversion to the tips.
 */
#include "documents/RecordDialogs.h"
#include "documents/TrackFieldNotes.h"
#include "documents/TrackTable.h"

#include <bit>
#include <gtest/gtest.h>

// Lengths run at about 19685 units to the metre, so 3000000 reads as 152.400 m. An orientation
// takes 2^32 for a full turn: -1073741824 is 3221225472 unsigned, three quarters of it. A
// curvature is signed and counts double, so the same raw number reads as -180 degrees. Float32
// reinterprets the integer's bits, and Plain gives no text.
TEST(TrackFieldNotes, RawValuesReadAsAPersonReadsThem) {
    struct Case {
        TrackReading reading;
        std::int64_t raw;
        const char* text;
    } cases[] = {
        {TrackReading::Length, 19685, "1.000 m"},
        {TrackReading::Length, 3000000, "152.400 m"},
        {TrackReading::Length, -9842, "-0.500 m"},
        {TrackReading::Orientation, 1073741824, "90.000\xc2\xb0"},
        // The orientation is unsigned: three quarters of a turn, not minus one.
        {TrackReading::Orientation, -1073741824, "270.000\xc2\xb0"},
        {TrackReading::Curvature, -1073741824, "-180.000\xc2\xb0"},
        {TrackReading::Surface, 0x801, "Road"},
        {TrackReading::Float32, std::bit_cast<std::int32_t>(0.25f), "0.25 as a float"},
        {TrackReading::Plain, 42, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadableValue(c.reading, c.raw), c.text) << c.raw;
}

TEST(TrackFieldNotes, UnnamedFieldsSayWhatIsKnownOfThem) {
    EXPECT_NE(std::string(NoteOf(&TrackSection::m_Unk1).known).find("\"XC\""), std::string::npos);
    EXPECT_NE(std::string(NoteOf(&TrackSection::m_Curvature).known).find("turn"),
              std::string::npos);
    // rfind from position 0 can match at the very start alone, so a result of 0 means the note
    // begins with "Unknown".
    for (const char* known : {NoteOf(&TrackSection::m_Unk3).known, NoteOf(&TrackSection::m_Unk5).known,
                              NoteOf(&WallSection::m_Unk1).known, NoteOf(&WallSection::m_Unk2).known,
                              NoteOf(&AltitudeSection::m_UnknownX).known})
        EXPECT_EQ(std::string(known).rfind("Unknown", 0), 0u) << known;
    EXPECT_EQ(NoteOf(&TrackSection::m_Length).reading, TrackReading::Length);
    EXPECT_EQ(NoteOf(&WallSection::m_Height).reading, TrackReading::Length);
    EXPECT_EQ(NoteOf(&AltitudeSection::m_StartHeight).reading, TrackReading::Length);
}

// A tip is the field's note, followed by a reading of the cell where the field has one: 39370 in
// the Start column adds "39370 = 2.000 m", while Type shows its note alone. With 14 columns the
// last index is 13, so column 14 gives an empty tip, as does a missing row.
TEST(TrackFieldNotes, TheTableTipsTheMetresOfItsLengthsAndHeadsItsUnknowns) {
    TrackTableModel model;
    model.headings.assign(14, "h");
    model.cells = {{"0", "1", "39370", "19685", "-1073741824", "0", "0", "0", "0", "0", "0", "0",
                    "10", "0"}};
    EXPECT_EQ(TrackTableCellTip(model, 0, 2), std::string(NoteOf(&TrackSection::m_Start).known) +
                                                  "\n39370 = 2.000 m");
    EXPECT_NE(TrackTableCellTip(model, 0, 3).find("= 1.000 m"), std::string::npos);
    EXPECT_NE(TrackTableCellTip(model, 0, 4).find("270.000"), std::string::npos);
    EXPECT_EQ(TrackTableCellTip(model, 0, 1), NoteOf(&TrackSection::m_Type).known);
    EXPECT_EQ(TrackTableCellTip(model, 1, 2), ""); // no such row
    EXPECT_EQ(TrackTableCellTip(model, 0, 14), "");
    // The headings in the table's order: Unk3, then XC and YC (the file's Unk1 and Unk2).
    EXPECT_EQ(TrackTableHeadingTip(5), NoteOf(&TrackSection::m_Unk3).known);
    EXPECT_EQ(TrackTableHeadingTip(6), NoteOf(&TrackSection::m_Unk1).known);
    EXPECT_EQ(TrackTableHeadingTip(8), NoteOf(&TrackSection::m_Curvature).known);
    EXPECT_EQ(TrackTableHeadingTip(13), NoteOf(&TrackSection::m_WallIndexStart).known);
}

// Field numbers here are the editor's own, not the table's columns: Length is field 2 here but
// column 3 there, and Unk3 is field 6 here but column 5 there.
TEST(TrackFieldNotes, EditorTipsFollowTheValueBeingTyped) {
    TrackSection section;
    section.m_Length = 19685;
    CTrackEdit edit(section);
    EXPECT_NE(edit.ToolTip(2).find("= 1.000 m"), std::string::npos); // Length
    EXPECT_EQ(edit.ToolTip(6), NoteOf(&TrackSection::m_Unk3).known);
    // TextChanged takes the texts of all the fields, so they are gathered before one is altered.
    // The new 59055 is three times 19685, and the tip has to say 3.000 m.
    std::vector<std::string> texts;
    for (int i = 0; i < edit.FieldCount(); ++i)
        texts.push_back(edit.Text(i));
    texts[2] = "59055";
    ASSERT_TRUE(edit.TextChanged(2, texts));
    EXPECT_NE(edit.ToolTip(2).find("= 3.000 m"), std::string::npos);

    AltitudeSection altitude;
    altitude.m_StartHeight = 19685;
    altitude.m_Delta1 = 19685;
    CAlltitudeEditor heights(altitude);
    // The next start is derived from the start height and the delta: 19685 + 19685 = 39370, which
    // reads as 2.000 m.
    EXPECT_NE(heights.ToolTip(CAlltitudeEditor::kNextStart).find("= 2.000 m"), std::string::npos);
    EXPECT_EQ(heights.ToolTip(CAlltitudeEditor::kHeld), "");

    WallSection wall;
    wall.m_Surface = 4;
    CWallEdit walls(wall);
    EXPECT_NE(walls.ToolTip(2).find("Grass"), std::string::npos);
    EXPECT_EQ(walls.ToolTip(4), NoteOf(&WallSection::m_Unk1).known); // the first "Unknown"
}
