/*
 * Reads mip files of three variants into a bitmap, and keeps the data derived from that bitmap.
 * ReadFromStream picks the variant from the leading bytes; Ravola and Tamber2 files go on to
 * ReadChunks, which gathers palette and size until the data chunk reaches DecodeData, while Hollo
 * files only have their image list logged. Texture pixels are made on first request and cached
 * until PutPicture installs another picture. Replace parses new bytes through the same path and
 * keeps them, so that WriteToStream can write them out unchanged.
 */
#include "images/Mip.h"

#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "images/ImageLimits.h"
#include "images/ImagePreview.h"
#include "images/Texture.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint64_t kChunkHeader = 12;

bool TagIs(const std::uint8_t* tag, const char* text) {
    return std::memcmp(tag, text, 4) == 0;
}
} // namespace

int CMip::LoadFromPath(const std::string& path) {
    return ReadFile(path);
}

int CMip::ReadFromStream(BinaryReader& in) {
    // A loaded mip is not parsed again; Replace has to reset m_Loaded to get past this.
    if (m_Loaded)
        return 1;
    const std::uint64_t start = in.Tell();
    std::uint8_t fixed[24] = {};
    in.Read(fixed, sizeof fixed);
    if (fixed[0] == 'M' || fixed[1] == 'I') {
        m_Variant = MipVariant::Ravola;
    } else if (fixed[1] == 'P' || fixed[2] == 'I') {
        m_Variant = MipVariant::Tamber2;
        LogProgress() << "Tamber2 Mip File" << std::endl;
    } else {
        m_Variant = MipVariant::Hollo;
        LogErr() << "Must be an Hollo Mip" << std::endl;
        // The Hollo layout is read from the start again, because the 24 bytes taken above belong
        // to its own header and values.
        in.Seek(start);
        ReadHollo(in);
        return 1;
    }
    m_HeaderValues[0] = ReadUInt8(in);
    m_HeaderValues[1] = ReadInt32(in);
    m_HeaderValues[2] = ReadInt32(in);
    // The file holds value 4 before value 3, with single bytes between them that are read only to
    // move on, so the order of these reads must stay.
    m_HeaderValues[4] = ReadInt32(in);
    ReadUInt8(in);
    m_HeaderValues[3] = ReadInt32(in);
    ReadUInt8(in);
    ReadUInt8(in);
    ReadChunks(in);
    return 1;
}

void CMip::ReadHollo(BinaryReader& in) {
    ReadInt32(in);
    for (std::int32_t& v : m_HeaderValues)
        v = ReadInt32(in);
    const std::int32_t count = m_HeaderValues[3];
    std::int32_t i = 0;
    // Each list entry is three 32-bit values, hence 12 bytes. The check on what remains ends the
    // loop early when the count is larger than the file can hold; a negative count reads nothing
    // and logs nothing.
    for (; i < count && in.Remaining() >= 12; ++i) {
        std::int32_t a = ReadInt32(in);
        std::int32_t b = ReadInt32(in);
        ReadInt32(in);
        LogProgress() << "ImageStart " << i << " " << a << "," << b << std::endl;
    }
    if (i < count)
        LogErr() << StrFormat("%s: %d images are listed but the file ends after %d", m_Name.c_str(),
                              count, i)
                 << std::endl;
}

void CMip::ReadChunks(BinaryReader& in) {
    int format = 0;
    std::uint32_t width = 0, height = 0;
    bool haveHeader = false;
    for (;;) {
        if (in.Remaining() < 4)
            return;
        std::uint8_t tag[4];
        const std::uint64_t at = in.Tell();
        in.Read(tag, 4);
        // The tag is only peeked at: kChunkHeader includes its 4 bytes, so each branch skips from
        // the start of the chunk.
        in.Seek(at);
        if (TagIs(tag, "PAMC")) {
            in.Skip(kChunkHeader);
            for (int i = 0; i < 16; ++i) {
                std::uint8_t entry[4] = {};
                in.Read(entry, 4);
                // The 16 colours go to palette entries 1 to 16, and entry 0 keeps its value.
                // Create does not touch the palette, so they survive the decoding that follows.
                m_Image.m_Palette[static_cast<std::size_t>(i) + 1] = {entry[0], entry[1], entry[2],
                                                                      0};
            }
        } else if (TagIs(tag, "PAMB")) {
            in.Skip(kChunkHeader);
        } else if (TagIs(tag, "DHMB")) {
            in.Skip(kChunkHeader);
            format = ReadUInt8(in);
            m_Format = format;
            width = ReadUInt32(in);
            height = ReadUInt32(in);
            in.Skip(7);
            haveHeader = true;
        } else if (TagIs(tag, "ATAD")) {
            in.Skip(kChunkHeader);
            // Without an earlier DHMB chunk there is no format or size to decode with, so the data
            // is left unread. Either way the walk ends here.
            if (haveHeader)
                DecodeData(in, format, width, height);
            return;
        } else {
            return;
        }
    }
}

void CMip::DecodeData(BinaryReader& in, int format, std::uint32_t width, std::uint32_t height) {
    // Widened before multiplying, so that two 32-bit sizes cannot overflow. For example, 300 x 300
    // is 90000 pixels, above the 65536 that are always allowed, so at least 90000 bytes must
    // remain.
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    if (!ImageFitsBytes(count, in.Remaining())) {
        LogErr() << StrFormat("Cannot decode %s: its image of %u x %u pixels is larger than the "
                              "%llu bytes that follow",
                              m_Name.c_str(), width, height,
                              static_cast<unsigned long long>(in.Remaining()))
                 << std::endl;
        return;
    }
    const std::uint64_t bytes =
        count * static_cast<std::uint64_t>(MipBytesPerPixel(format, m_Variant));
    // A file that ends early yields fewer bytes than the format calls for, so data may be shorter
    // than count pixels need.
    std::vector<std::uint8_t> data =
        in.ReadBytes(static_cast<std::size_t>(std::min(bytes, in.Remaining())));
    // An unknown format is reported, but decoding still goes on and an image is created.
    if (!IsKnownMipFormat(format))
        ShowMessage(StrFormat("Cannot Handle this type of imagefile ver=%d", format));
    std::vector<std::uint8_t> pixels =
        DecodeMipPixels(format, m_Variant, data, static_cast<std::size_t>(count));
    m_Image.Create(width, height, pixels.data(), IsIndexedMipFormat(format) ? 0 : 1);
}

void CMip::Explore() {
    Load(1);
    if (m_Loaded)
        ShowImagePreview(*this);
    else
        ShowMessage("File Cannot be Loaded");
}

const std::vector<std::uint8_t>& CMip::TexturePixels() {
    if (m_TexturePixels.empty())
        m_TexturePixels = MakeTexturePixels(m_Image);
    return m_TexturePixels;
}

const std::vector<std::uint8_t>& CMip::CutOutTexturePixels(std::uint8_t transparent) {
    // One cut-out is cached at a time. Asking for another index overwrites the vector that earlier
    // callers hold a reference to.
    if (m_CutOutPixels.empty() || m_CutOutIndex != transparent) {
        m_CutOutPixels = MakeCutOutTexturePixels(m_Image, transparent);
        m_CutOutIndex = transparent;
    }
    return m_CutOutPixels;
}

int CMip::WriteToStream(std::ostream& out) {
    if (m_Replacement.empty())
        return CRavolaFile::WriteToStream(out);
    out.write(reinterpret_cast<const char*>(m_Replacement.data()),
              static_cast<std::streamsize>(m_Replacement.size()));
    return out ? 1 : 0;
}

CMip::Picture CMip::CurrentPicture() const {
    return {m_Image, m_HeaderValues, m_Variant, m_Format, m_Replacement};
}

// Puts back what CurrentPicture copied, or installs an empty picture. Both caches are dropped
// because they were made from the old image.
void CMip::PutPicture(Picture picture) {
    m_Image = std::move(picture.image);
    m_HeaderValues = picture.headerValues;
    m_Variant = picture.variant;
    m_Format = picture.format;
    m_Replacement = std::move(picture.replacement);
    m_TexturePixels.clear();
    m_CutOutPixels.clear();
    m_Loaded = 1;
}

void CMip::Replace(std::vector<std::uint8_t> bytes) {
    PutPicture({});
    // PutPicture has just marked the mip as loaded, which would make ReadFromStream return at
    // once.
    m_Loaded = 0;
    BinaryReader in = BinaryReader::FromBytes(bytes);
    ReadFromStream(in);
    m_Loaded = 1;
    // Moved only after parsing, since the reader was made from these bytes.
    m_Replacement = std::move(bytes);
}
