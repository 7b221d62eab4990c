#pragma once

#include "draw/Device3D.h"
#include "draw/Matrix.h"

#include <vector>

// A device that follows the walk's transforms and draws nothing: the base of the walks that
// only want to know where the drawing's corners land (a pick, an outline). Subclasses take
// Begin, End and Vertex.
class MatrixDevice3D : public IDevice3D {
public:
    explicit MatrixDevice3D(const Mat4& start = IdentityMatrix()) : m_Matrix(start) {}

    void Colour(float, float, float) override {}
    void TexCoord(float, float) override {}
    void PushMatrix() override { m_Stack.push_back(m_Matrix); }
    void PopMatrix() override {
        if (!m_Stack.empty()) {
            m_Matrix = m_Stack.back();
            m_Stack.pop_back();
        }
    }
    void Translate(double x, double y, double z) override {
        m_Matrix = Multiply(m_Matrix, TranslationMatrix(x, y, z));
    }
    void Rotate(float degrees, float x, float y, float z) override {
        m_Matrix = Multiply(m_Matrix, RotationMatrix(degrees, x, y, z));
    }
    void Scale(float x, float y, float z) override {
        m_Matrix = Multiply(m_Matrix, ScaleMatrix(x, y, z));
    }
    void PointSize(float) override {}
    void EnableTexture() override {}
    void DisableTexture() override {}
    void UploadTexture(const TextureRgb&) override {}
    std::optional<WindowPoint> Project(double, double, double) override { return std::nullopt; }
    std::array<int, 2> WindowSize() const override { return {0, 0}; }
    void Label(int, int, const std::string&) override {}

protected:
    // The model-view matrix the walk has set up to here.
    Mat4 m_Matrix;

private:
    std::vector<Mat4> m_Stack;
};
