#include "render/OffscreenGl.h"
#include "render/GlThreads.h"

#include <GL/osmesa.h>

#include <cstring>
#include <vector>

struct OffscreenGl::Impl {
    OSMesaContext context = nullptr;
    std::vector<unsigned char> buffer;
};

OffscreenGl::OffscreenGl() : m_Impl(std::make_unique<Impl>()) {}

OffscreenGl::~OffscreenGl() {
    if (m_Impl->context)
        OSMesaDestroyContext(m_Impl->context);
}

bool OffscreenGl::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        m_Error = "image size out of range";
        return false;
    }
    // The frame first: when memory runs short it fails here, as an allocation failure, rather
    // than inside the library's context set-up, which does not survive one.
    m_Impl->buffer.assign(static_cast<std::size_t>(width) * height * 4, 0);
    KeepGlOnOneThreadUnderMemoryLimit();
    if (m_Impl->context)
        OSMesaDestroyContext(m_Impl->context);
    m_Impl->context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!m_Impl->context) {
        m_Error = "Cannot Make OpenGL Context";
        return false;
    }
    m_Width = width;
    m_Height = height;
    return MakeCurrent();
}

bool OffscreenGl::MakeCurrent() {
    if (!m_Impl->context)
        return false;
    if (!OSMesaMakeCurrent(m_Impl->context, m_Impl->buffer.data(), GL_UNSIGNED_BYTE, m_Width,
                           m_Height)) {
        m_Error = "Cannot Make OpenGL Context";
        return false;
    }
    return true;
}

QImage OffscreenGl::ReadImage() const {
    glFinish();
    QImage image(m_Width, m_Height, QImage::Format_RGBA8888);
    const std::size_t row = static_cast<std::size_t>(m_Width) * 4;
    // The buffer's first row is the bottom of the frame.
    for (int y = 0; y < m_Height; ++y)
        std::memcpy(image.scanLine(y), m_Impl->buffer.data() + row * (m_Height - 1 - y), row);
    return image.convertToFormat(QImage::Format_RGB32);
}
