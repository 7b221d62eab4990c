#pragma once

#include <QImage>

#include <memory>
#include <string>

// An OpenGL context that draws into memory, for the command-line tool, tests and benchmarks.
class OffscreenGl {
public:
    OffscreenGl();
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Makes a context of the size current; false (with the reason in Error()) when it fails.
    bool Create(int width, int height);
    bool MakeCurrent();
    // The frame as an image, top row first.
    QImage ReadImage() const;
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Error() const { return m_Error; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Error;
};
