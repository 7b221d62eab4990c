#pragma once

// The "Mip Preview" dialog without its window: the picture's size and the zoom of its
// "+" and "-" buttons.
class CMipPreview {
public:
    CMipPreview(int width, int height) : m_Width(width), m_Height(height) {}

    void ZoomIn() { m_Zoom *= 1.2; }  // "+"
    void ZoomOut() { m_Zoom *= 0.8; } // "-"
    double Zoom() const { return m_Zoom; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // The rectangle from (0, 0) the whole picture is stretched into.
    struct Size {
        int width, height;
    };
    Size Shown() const;

private:
    int m_Width;
    int m_Height;
    double m_Zoom = 1.0;
};
